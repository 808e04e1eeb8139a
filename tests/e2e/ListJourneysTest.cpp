// List pages as a person uses them, through the real program (see
// JourneysTest.cpp for the desktop it runs on): the inline add at the foot
// of a long list, used for many tasks in a row.

#include "JourneyFixture.h"

#include <QSet>

namespace qiro::e2e {
namespace {

const QString kPushButtonRole = QStringLiteral("push button");

class ListJourneys : public JourneyFixture {
protected:
    // A first start opens the start page; the sidebar's Inbox leaves it.
    void openInboxFromStartPage() {
        find(nameStartsWith(QStringLiteral("heading"), QStringLiteral("Step 1 of")), QStringLiteral("the start page"));
        click(kPushButtonRole, QStringLiteral("Inbox"));
        find(QStringLiteral("heading"), QStringLiteral("Inbox"));
    }

    // The main window at a size a list outgrows, placed as a window manager does.
    QRect placeMainWindow(const QRect& place) {
        const unsigned long window = desktop().findWindow(QStringLiteral("Qiro"));
        if (!window)
            fail(QStringLiteral("no window titled Qiro"));
        desktop().placeWindow(window, place);
        return find([&](const Element& e) {
            return e.role == QLatin1String("frame") && e.name == QLatin1String("Qiro") && e.extents == place;
        }, QStringLiteral("the window at its place")).extents;
    }

    // The open add form's field, with the keyboard in it.
    Element addField() {
        return find([](const Element& e) {
            return e.role == QLatin1String("text") && e.is(Element::focused)
                   && e.description.startsWith(QLatin1String("Task name"));
        }, QStringLiteral("the add form's field"));
    }

    bool taskStored(const QString& title) {
        return store().value(QStringLiteral("SELECT count(*) FROM task WHERE content = ?"), {title}).toInt() == 1;
    }
};

// An Inbox of a dozen tasks, then fourteen more typed into the add line at
// its foot, one after another without leaving the field: after every one the
// field is still inside the window, where the owner can see what they type,
// and every task is in the store file.
TEST_F(ListJourneys, TheAddLineStaysInViewWhileManyTasksAreAddedInARow) {
    start();
    openInboxFromStartPage();
    const QRect window = placeMainWindow(QRect(120, 60, 1100, 720));

    click(find(kPushButtonRole, QStringLiteral("Add task")));
    QStringList seeded;
    for (char letter = 'A'; letter <= 'L'; ++letter)
        seeded << QStringLiteral("Shelf the box ") + QLatin1Char(letter);
    QStringList added;
    for (char letter = 'A'; letter <= 'N'; ++letter)
        added << QStringLiteral("Label the jar ") + QLatin1Char(letter);

    const auto addOne = [&](const QString& title) {
        const Element field = addField();
        desktop().type(title);
        if (!run().running())
            fail(QStringLiteral("Qiro ended while typing ") + title);
        key("Return");
        // Taken: the task is in the file, and the field is empty and has the keyboard again.
        waitForStore([&](const StoreFile&) { return taskStored(title); }, title + QStringLiteral(" stored"));
        find([&](const Element& e) {
            return e.role == QLatin1String("text") && e.is(Element::focused) && e.path == field.path
                   && run().accessibility().text(e).isEmpty();
        }, QStringLiteral("the add form's field emptied after ") + title);
    };
    for (const QString& title : std::as_const(seeded))
        addOne(title);
    shoot(QStringLiteral("twelve-rows"));

    for (qsizetype i = 0; i < added.size(); ++i) {
        addOne(added.at(i));
        // Where the field is once the list has settled after the add.
        const Element field = findSettled([](const Element& e) {
            return e.role == QLatin1String("text") && e.is(Element::focused)
                   && e.description.startsWith(QLatin1String("Task name"));
        }, QStringLiteral("the add form's field"));
        EXPECT_TRUE(window.contains(field.extents))
            << "after add " << i + 1 << " the field is at " << field.extents.y() << ".." << field.extents.bottom()
            << ", the window " << window.y() << ".." << window.bottom();
    }
    shoot(QStringLiteral("fourteen-more"));

    const QStringList titles = store().taskTitles();
    const QSet<QString> stored(titles.cbegin(), titles.cend());
    for (const QString& title : seeded + added)
        EXPECT_TRUE(stored.contains(title)) << title.toStdString();
    EXPECT_EQ(titles.size(), seeded.size() + added.size());
    key("Escape");
    expectAlive(QStringLiteral("the adds"));
    quit();
}

}  // namespace
}  // namespace qiro::e2e
