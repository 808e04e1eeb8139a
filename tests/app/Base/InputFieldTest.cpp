// An object's input handed over: set, the same again, another, and the input
// destroyed under it.

#include "Qiro/Base/InputField.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

class Holder : public QObject {
    Q_OBJECT
public:
    void setInput(QObject* input) {
        assignInput(*this, m_input, input, &Holder::inputChanged, [this] {
            // Sees the new input in place.
            followed << m_input.data();
        });
    }
    void setPlain(QObject* input) { assignInput(*this, m_plain, input, &Holder::plainChanged); }
    // Follows with the input it replaces (to let go of it).
    void setWatched(QObject* input) {
        assignInput(*this, m_watched, input, &Holder::watchedChanged,
                    [this](QObject* old) { swaps.append(std::make_pair(old, m_watched.data())); });
    }
    QList<std::pair<QObject*, QObject*>> swaps;
    QObject* input() const { return m_input; }
    QObject* plain() const { return m_plain; }
    QList<QObject*> followed;
Q_SIGNALS:
    void inputChanged();
    void plainChanged();
    void watchedChanged();

private:
    QPointer<QObject> m_watched;
    QPointer<QObject> m_input;
    QPointer<QObject> m_plain;
};

TEST(InputField, SetOnceSameAgainNothingDestroyedReadsNull) {
    Holder holder;
    QSignalSpy changed(&holder, &Holder::inputChanged);
    auto first = std::make_unique<QObject>();
    QObject second;

    holder.setInput(first.get());
    EXPECT_EQ(holder.input(), first.get());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(holder.followed, QList<QObject*>{first.get()});

    holder.setInput(first.get());
    EXPECT_EQ(changed.count(), 1) << "the same input again emits nothing";
    EXPECT_EQ(holder.followed.size(), 1) << "nor follows it again";

    holder.setInput(&second);
    EXPECT_EQ(holder.input(), &second);
    EXPECT_EQ(changed.count(), 2);
    holder.setInput(first.get());
    EXPECT_EQ(changed.count(), 3);

    first.reset();
    EXPECT_EQ(holder.input(), nullptr) << "a destroyed input reads null";
    holder.setInput(nullptr);
    EXPECT_EQ(changed.count(), 3) << "null after the input went is no change";
    holder.setInput(nullptr);
    EXPECT_EQ(changed.count(), 3);

    // Without anything to follow.
    QSignalSpy plainChanged(&holder, &Holder::plainChanged);
    holder.setPlain(&second);
    holder.setPlain(&second);
    EXPECT_EQ(holder.plain(), &second);
    EXPECT_EQ(plainChanged.count(), 1);
    holder.setPlain(nullptr);
    EXPECT_EQ(holder.plain(), nullptr);
    EXPECT_EQ(plainChanged.count(), 2);
}

TEST(InputField, FollowingWithTheOldInputSeesTheOneReplaced) {
    Holder holder;
    QObject first;
    QObject second;
    holder.setWatched(&first);
    holder.setWatched(&first);
    holder.setWatched(&second);
    holder.setWatched(nullptr);
    using Swap = std::pair<QObject*, QObject*>;
    EXPECT_EQ(holder.swaps, (QList<Swap>{{nullptr, &first}, {&first, &second}, {&second, nullptr}}));
}

}  // namespace
}  // namespace qiro

#include "InputFieldTest.moc"
