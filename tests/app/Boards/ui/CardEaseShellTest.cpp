// A board card's change of state eases every layer of its chrome, not only
// its colours: in the real shell, a project's board with one card, taken
// through the states a person meets (handed off, paused, asking, done by
// its box), each layer that changes passes through a value between its old
// and new one before it settles; with reduce motion on, none does.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"

#include <QAnimationDriver>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <QVariant>

namespace qiro::test {
namespace {

constexpr int kCardPatience = 5000;

// One layer's value as a number or colour read from the card's items.
using Reading = std::function<QVariant()>;

bool between(double from, double to, double value) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const double margin = (hi - lo) * 0.02;
    return value > lo + margin && value < hi - margin;
}

// A colour strictly on its way: some channel that changes (by 4 steps of
// 255 or more) lies strictly between its ends.
bool between(const QColor& from, const QColor& to, const QColor& value) {
    const int a[] = {from.red(), from.green(), from.blue(), from.alpha()};
    const int b[] = {to.red(), to.green(), to.blue(), to.alpha()};
    const int v[] = {value.red(), value.green(), value.blue(), value.alpha()};
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) >= 4 && v[i] > std::min(a[i], b[i]) && v[i] < std::max(a[i], b[i]))
            return true;
    return false;
}

bool between(const QVariant& from, const QVariant& to, const QVariant& value) {
    if (from.typeId() == QMetaType::QColor)
        return between(from.value<QColor>(), to.value<QColor>(), value.value<QColor>());
    return between(from.toDouble(), to.toDouble(), value.toDouble());
}

// Animation time that moves only when the test steps it: each frame is seen
// however busy the machine, where a wall-clock ease may end between two looks.
class SteppedAnimationClock : public QAnimationDriver {
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    void step(int ms) {
        now += ms;
        advance();
    }
    qint64 elapsed() const override { return now; }

private:
    qint64 now = 0;
};

// Every frame's values, 8 ms apart, until an ease has surely ended.
template <typename Read>
auto framesOf(SteppedAnimationClock& clock, Read read) {
    QList<decltype(read())> frames;
    for (int ms = 0; ms < 450; ms += 8) {
        QCoreApplication::processEvents();
        clock.step(8);
        frames << read();
    }
    return frames;
}

class CardEaseShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1200, 800), kCardPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        home = store->addProject(QStringLiteral("Home"), ProjectColor::blue).id;
        task = store->addTask(QStringLiteral("Paint the fence"), home, std::nullopt, Priority::p4, {}).id();
        model->page()->setDestination(Destination::project(home));
        model->page()->setPageLayout(ProjectLayout::board);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chrome() != nullptr; }, kCardPatience));
    }
    QQuickItem* card() {
        return findVisibleItem(window->contentItem(),
                               QStringLiteral("boardCard_") + task.toString(QUuid::WithoutBraces).toUpper());
    }
    QQuickItem* chrome() {
        QQuickItem* c = card();
        return c ? test::findItem(c, QStringLiteral("cardChrome")) : nullptr;
    }
    QQuickItem* part(const QString& name) {
        QQuickItem* c = card();
        return c ? test::findItem(c, name) : nullptr;
    }
    Reading colour(const QString& item, const char* property = "color") {
        return [=, this] {
            QQuickItem* p = part(item);
            return p ? p->property(property) : QVariant(QColor(Qt::transparent));
        };
    }
    Reading opacity(const QString& item) {
        return [=, this] {
            QQuickItem* p = part(item);
            return p && p->isVisible() ? p->property("opacity") : QVariant(0.0);
        };
    }
    Reading borderColour() {
        return [this] {
            QQuickItem* p = part(QStringLiteral("cardBorder"));
            QObject* border = p ? p->property("border").value<QObject*>() : nullptr;
            return border ? border->property("color") : QVariant(QColor(Qt::transparent));
        };
    }
    QString state() { return chrome() ? chrome()->property("cardState").toString() : QString(); }
    void storeDraft(const std::function<void(HandoffDraft&)>& edit) {
        HandoffDraft draft(QString(), QString(), 0);
        draft.flow = AgentHandoff(AgentHandoff::Working{});
        edit(draft);
        model->handoffs()->storeHandoffDraft(task, draft);
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    QUuid home;
    QUuid task;
};

TEST_F(CardEaseShellTest, EveryLayerOfTheChromeEasesToTheNewState) {
    struct Layer {
        const char* name;
        Reading read;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        QString to;
        QStringList easing;  // the layers that change with it
    };
    const QList<Layer> layers = {
        {"halo", opacity(QStringLiteral("cardHalo"))},
        {"fill", colour(QStringLiteral("cardFill"))},
        {"shadow", colour(QStringLiteral("cardShadow"))},
        {"title", colour(QStringLiteral("rowTitle"))},
        {"border", borderColour()},
        {"solid border", opacity(QStringLiteral("cardBorder"))},
        {"dashed border", opacity(QStringLiteral("cardDashedBorder"))},
    };
    const QList<Step> steps = {
        {"handed off", [&] { storeDraft([](HandoffDraft&) {}); }, QStringLiteral("working"),
         {"fill", "shadow", "border"}},
        {"paused", [&] { storeDraft([](HandoffDraft& d) { d.isPaused = true; }); }, QStringLiteral("waiting"),
         {"fill", "border", "solid border", "dashed border"}},
        {"asking", [&] {
             storeDraft([](HandoffDraft& d) {
                 ASSERT_TRUE(d.flow.finish(AgentHandoff::Outcome::question(
                     {QStringLiteral("Which paint?"), {QStringLiteral("Green"), QStringLiteral("Grey")}, 0})));
             });
         }, QStringLiteral("needsYou"), {"halo", "fill", "border", "solid border", "dashed border"}},
        {"done by its box", [&] {
             QQuickItem* box = part(QStringLiteral("rowBox"));
             ASSERT_NE(box, nullptr);
             QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                               box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
         }, QStringLiteral("done"), {"halo", "fill", "border", "title"}},
    };
    ASSERT_EQ(state(), QStringLiteral("yours"));
    // A completion and its Undo first, so whatever they make at their first
    // use is made before the done card's ease is watched; each waited out
    // until it shows: held, then open again, with no toast on its way in or out.
    const QUuid other = store->addTask(QStringLiteral("Water the plants"), store->inbox().id, std::nullopt,
                                       Priority::p4, {}).id();
    const auto toastsAtRest = [&] {
        const std::function<bool(QQuickItem*)> resting = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("undoToastCard")
                && (item->property("away").toDouble() != 0 || item->property("leaving").toBool()))
                return false;
            for (QQuickItem* child : item->childItems())
                if (!resting(child))
                    return false;
            return true;
        };
        return resting(window->contentItem());
    };
    model->completion()->completeTask(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->completion()->isPendingCompletion(other) && toastsAtRest(); },
                                kCardPatience));
    model->undoToasts()->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->completion()->isPendingCompletion(other) && toastsAtRest(); },
                                kCardPatience));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QList<QVariant> before;
        for (const Layer& layer : layers)
            before << layer.read();
        SteppedAnimationClock clock;
        step.change();
        const QList<QList<QVariant>> frames = framesOf(clock, [&] {
            QList<QVariant> frame;
            for (const Layer& layer : layers)
                frame << layer.read();
            return frame;
        });
        ASSERT_EQ(state(), step.to);
        const QList<QVariant>& after = frames.constLast();
        for (qsizetype i = 0; i < layers.size(); ++i) {
            if (!step.easing.contains(QLatin1String(layers.at(i).name)))
                continue;
            ASSERT_NE(before.at(i), after.at(i)) << layers.at(i).name << " changes with the state";
            const bool eased = std::any_of(frames.cbegin(), frames.cend(), [&](const QList<QVariant>& f) {
                return between(before.at(i), after.at(i), f.at(i));
            });
            EXPECT_TRUE(eased) << layers.at(i).name << " eases from " << before.at(i).toString().toStdString()
                               << " to " << after.at(i).toString().toStdString();
        }
    }
}

TEST_F(CardEaseShellTest, WithReduceMotionTheNewStateShowsAtOnce) {
    shell->tokens()->setReduceMotion(true);
    const Reading fill = colour(QStringLiteral("cardFill"));
    const QVariant before = fill();
    SteppedAnimationClock clock;
    storeDraft([](HandoffDraft& d) { d.isPaused = true; });
    const QList<QVariant> frames = framesOf(clock, fill);
    ASSERT_EQ(state(), QStringLiteral("waiting"));
    ASSERT_NE(frames.constLast(), before);
    for (const QVariant& frame : frames)
        EXPECT_FALSE(between(before, frames.constLast(), frame)) << frame.toString().toStdString();
    EXPECT_EQ(opacity(QStringLiteral("cardDashedBorder"))(), QVariant(1.0));
}

// A card made already in its state (the board shown again after the task
// was paused elsewhere) shows that state from its first frame: there is no
// earlier look to ease from.
TEST_F(CardEaseShellTest, ACardMadeInItsStateShowsItAtOnce) {
    model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card() == nullptr; }, kCardPatience));
    storeDraft([](HandoffDraft& d) { d.isPaused = true; });
    SteppedAnimationClock clock;
    model->page()->setDestination(Destination::project(home));
    for (int turn = 0; turn < 200 && !chrome(); ++turn) {
        QCoreApplication::processEvents();
        clock.step(8);
    }
    ASSERT_NE(chrome(), nullptr);
    ASSERT_EQ(state(), QStringLiteral("waiting"));
    // At rest from the start: an ease from the state to itself would still
    // redo every layer's colour each frame.
    EXPECT_EQ(chrome()->property("mix").toDouble(), 1.0) << "no ease runs for a card made in its state";
    const QList<Reading> layers = {colour(QStringLiteral("cardFill")), borderColour(),
                                   opacity(QStringLiteral("cardBorder")), opacity(QStringLiteral("cardDashedBorder"))};
    QList<QVariant> first;
    for (const Reading& layer : layers)
        first << layer();
    const QList<QList<QVariant>> frames = framesOf(clock, [&] {
        QList<QVariant> frame;
        for (const Reading& layer : layers)
            frame << layer();
        return frame;
    });
    for (const QList<QVariant>& frame : frames)
        EXPECT_EQ(frame, first) << "the first frame already shows the state";
    EXPECT_EQ(first.at(3), QVariant(1.0)) << "the dashed border shows at once";
}

}  // namespace
}  // namespace qiro::test
