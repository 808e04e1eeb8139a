// List pages in a real window, driven with clicks and keys: the inline add,
// Upcoming's navigation and day defaults, the section list's dividers, the
// page header's wrap rule and filter anchor, and "Show all tasks".

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/Lists/FilterAnchor.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/WindowState/WindowState.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gmock/gmock.h>

#include <cmath>
#include <QRectF>

namespace qiro {
namespace {

using test::findItem;
using test::ModelRig;
using test::PageWindow;

class ListPageWindowTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    PageWindow page;

    void show(const Destination& destination, int width = 900) {
        model.page()->setDestination(destination);
        page.open(model, width);
    }
    std::optional<TaskItem> taskTitled(const QString& title) const {
        for (const TaskItem& t : store.snapshot().tasks) {
            if (t.content() == title)
                return t;
        }
        return std::nullopt;
    }
    // The open add line's field (closed lines keep theirs hidden).
    QQuickItem* field() const {
        const QList<QQuickItem*> open = page.findAll("inlineAddField");
        return open.isEmpty() ? page.find("inlineAddField") : open.first();
    }
    void openAdd(int which = 0) {
        const QList<QQuickItem*> buttons = page.findAll("inlineAddButton");
        ASSERT_GT(buttons.size(), which);
        page.click(buttons.at(which));
        ASSERT_NE(field(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field()->hasActiveFocus(); }));
    }
};

TEST_F(ListPageWindowTest, TheInlineAddAddsWithReturnAndStaysOpen) {
    show(Destination::fixed(Destination::Kind::inbox));
    openAdd();
    page.type("Call Dad sunday 6pm p2");
    // The typed fields show as the preview's chips before Return.
    QQuickItem* preview = page.find("inlineAddParsed");
    ASSERT_NE(preview, nullptr);
    QQuickItem* date = test::findVisibleItem(preview, "chipText.date");
    QQuickItem* priority = test::findVisibleItem(preview, "chipText.priority");
    ASSERT_NE(date, nullptr);
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority->property("text").toString(), QStringLiteral("Priority 2"));
    // The rig's clock stands on a Saturday: Sunday reads "Tomorrow".
    EXPECT_TRUE(date->property("text").toString().startsWith(QStringLiteral("Tomorrow 6:00")))
        << date->property("text").toString().toStdString();
    EXPECT_FALSE(test::findVisibleItem(preview, "quickAddHint")) << "fields found: no examples";
    page.key(Qt::Key_Return);

    const std::optional<TaskItem> added = taskTitled("Call Dad");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->priority(), Priority::p2);
    ASSERT_TRUE(added->due());
    EXPECT_TRUE(added->due()->hasTime);
    EXPECT_EQ(store.calendar().weekday(added->due()->date), 1) << "a Sunday";
    EXPECT_EQ(field()->property("text").toString(), QString());
    EXPECT_TRUE(field()->hasActiveFocus());
    EXPECT_EQ(model.undoToasts()->undoManager()->undoMenuTitle(), QStringLiteral("Undo Add task"));
    EXPECT_EQ(page.findAll("taskRow").size(), 1);

    model.undoToasts()->undo();
    page.settle();
    EXPECT_FALSE(taskTitled("Call Dad"));
    EXPECT_EQ(page.findAll("taskRow").size(), 0);

    page.key(Qt::Key_Escape);
    EXPECT_FALSE(field()->isVisible());
    openAdd();
    EXPECT_EQ(field()->property("text").toString(), QString()) << "a new opening starts empty";
}

// "Add task" starts where the rows' titles start; its plus sits on their boxes' centre.
TEST_F(ListPageWindowTest, TheClosedAddLineLinesUpWithTheRows) {
    rig.addTask(QStringLiteral("Water the plants"));
    show(Destination::fixed(Destination::Kind::inbox));
    const QList<QQuickItem*> rows = page.findAll("taskRow");
    ASSERT_EQ(rows.size(), 1);
    QQuickItem* title = test::findVisibleItem(rows.first(), "rowTitle");
    QQuickItem* box = test::findVisibleItem(rows.first(), "rowBox");
    QQuickItem* text = page.find("inlineAddText");
    ASSERT_TRUE(title && box && text);
    const auto left = [](QQuickItem* it) { return it->mapToScene(QPointF(0, 0)).x(); };
    EXPECT_NEAR(left(text), left(title), 0.5);
    QQuickItem* plus = text->parentItem()->childItems().first();
    EXPECT_NEAR(left(plus) + plus->width() / 2, left(box) + box->width() / 2, 0.5);
}

TEST_F(ListPageWindowTest, ALineOfFieldsOnlyKeepsItsTextAndSaysWhy) {
    show(Destination::fixed(Destination::Kind::inbox));
    openAdd();
    page.type("tomorrow p1");
    page.key(Qt::Key_Return);
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("tomorrow p1"));
    EXPECT_EQ(page.find("inlineAddMessage")->property("text").toString(),
              QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself."));
    page.type(" buy milk");
    EXPECT_EQ(page.find("inlineAddMessage")->property("text").toString(), QString()) << "typing clears the sentence";
    page.key(Qt::Key_Return);
    EXPECT_TRUE(taskTitled("buy milk"));
}

TEST_F(ListPageWindowTest, AnAddedTaskStaysOnAFilteredPage) {
    show(Destination::fixed(Destination::Kind::inbox));
    model.page()->togglePagePriority(Priority::p1);
    page.settle();
    openAdd();
    page.type("Errand without priority");
    page.key(Qt::Key_Return);
    EXPECT_EQ(page.findAll("taskRow").size(), 1);
}

TEST_F(ListPageWindowTest, UpcomingNavigationAndDayDefaults) {
    show(Destination::fixed(Destination::Kind::upcoming));
    auto* list = qobject_cast<TaskListModel*>(page.find("listPage")->property("listModel").value<QObject*>());
    ASSERT_NE(list, nullptr);
    const CivilCalendar& cal = store.calendar();
    const Instant tomorrow = cal.addingDays(cal.startOfDay(store.now()), 1);
    const auto start = [&] { return Instant::fromDateTime(list->windowStart()); };
    QQuickItem* previous = page.find("previousTwoWeeks");
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(previous->isEnabled());
    const QList<QQuickItem*> headers = page.findAll("daySectionHeader");
    ASSERT_FALSE(headers.isEmpty());
    EXPECT_TRUE(headers.first()->property("title").toString().contains(" · Tomorrow · "));

    page.click(page.find("followingTwoWeeks"));
    page.click(page.find("followingTwoWeeks"));
    page.click(previous);
    EXPECT_EQ(start(), cal.addingDays(tomorrow, 14));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(page.findAll("daySectionHeader").first()->property("title").toString().contains("Tomorrow"));
    page.click(page.find("tomorrowButton"));
    EXPECT_EQ(start(), tomorrow);
    EXPECT_EQ(Instant::fromDateTime(page.find("goToDate")->property("minimum").toDateTime()), tomorrow);

    // The first day's add line dates a task typed without a date to that day.
    openAdd(0);
    page.type("Pick up parcel");
    page.key(Qt::Key_Return);
    const std::optional<TaskItem> added = taskTitled("Pick up parcel");
    ASSERT_TRUE(added && added->due());
    EXPECT_EQ(cal.startOfDay(added->due()->date), tomorrow);
    EXPECT_FALSE(added->due()->hasTime);
}

// Whichever page comes, it opens at its header, also when its header grows
// as it is laid out (Upcoming's strip, a project's brief line).
TEST_F(ListPageWindowTest, EveryPageOpensAtItsHeader) {
    const QUuid home = rig.addProject("Home");
    for (int i = 0; i < 40; ++i) {
        rig.addTask(QStringLiteral("Errand %1").arg(i));
        rig.addTask(QStringLiteral("Chore %1").arg(i), std::nullopt, home);
    }
    show(Destination::fixed(Destination::Kind::inbox));
    const auto pageList = [&] { return page.find("pageList"); };
    const std::vector<std::pair<const char*, Destination>> pages = {
        {"upcoming", Destination::fixed(Destination::Kind::upcoming)},
        {"project", Destination::project(home)},
        {"inbox", Destination::fixed(Destination::Kind::inbox)},
        {"upcoming again", Destination::fixed(Destination::Kind::upcoming)},
    };
    for (const auto& [name, destination] : pages) {
        // Leave the page scrolled away from its top first.
        QQuickItem* list = pageList();
        ASSERT_NE(list, nullptr);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        page.settle();
        model.page()->setDestination(destination);
        // Under the strip the list keeps above its content. (A busy machine
        // lays the page out over more turns: wait for it, then see it stay.)
        const auto headerOffset = [&]() -> std::optional<double> {
            QQuickItem* shown = pageList();
            auto* header = shown ? shown->property("headerItem").value<QQuickItem*>() : nullptr;
            if (!header)
                return std::nullopt;
            return header->mapToItem(shown, QPointF()).y() - shown->property("topMargin").toDouble();
        };
        const auto atHeader = [&] { return headerOffset() && std::abs(*headerOffset()) <= 0.5; };
        (void)QTest::qWaitFor(atHeader, 5000);
        page.settle();
        ASSERT_TRUE(headerOffset()) << name << ": no header";
        EXPECT_NEAR(*headerOffset(), 0, 0.5) << name << ": the header's top shows";
    }

    // Once the owner scrolls, rows coming and going leave the list where it is.
    model.page()->setDestination(Destination::project(home));
    page.settle();
    QQuickItem* list = pageList();
    const QPointF inside = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int notch = 0; notch < 4; ++notch) {
        QWheelEvent wheel(inside, page.window->mapToGlobal(inside.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(page.window.get(), &wheel);
        page.settle();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }));
    const double scrolled = list->property("contentY").toDouble();
    auto* header = list->property("headerItem").value<QQuickItem*>();
    ASSERT_LT(header->mapToItem(list, QPointF()).y(), list->property("topMargin").toDouble() - 50)
        << "the wheel scrolled the list";
    rig.addTask(QStringLiteral("One more chore"), std::nullopt, home);
    page.settle();
    EXPECT_NEAR(list->property("contentY").toDouble(), scrolled, 0.5);
}

TEST_F(ListPageWindowTest, SectionDividersOpenOneAtATimeAndAddThere) {
    const QUuid p = rig.addProject("Home");
    store.addSection(p, "First");
    store.addSection(p, "Second");
    show(Destination::project(p));
    QList<QQuickItem*> dividers = page.findAll("addSectionButton");
    ASSERT_EQ(dividers.size(), 3);
    EXPECT_EQ(dividers.first()->opacity(), 0.0) << "invisible until hovered or focused";

    page.click(dividers.at(1));
    ASSERT_EQ(page.findAll("sectionNameField").size(), 1);
    page.click(page.findAll("addSectionButton").at(0));
    ASSERT_EQ(page.findAll("sectionNameField").size(), 1) << "opening a second divider closes the first";
    page.type("Forgotten");
    page.key(Qt::Key_Escape);
    EXPECT_TRUE(page.findAll("sectionNameField").isEmpty());
    EXPECT_EQ(store.sections(p, false).size(), 2);

    page.click(page.findAll("addSectionButton").at(1));
    QQuickItem* name = page.findAll("sectionNameField").value(0);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->hasActiveFocus());
    EXPECT_EQ(name->property("text").toString(), QString()) << "Escape forgot the text";
    page.key(Qt::Key_Return);
    EXPECT_EQ(page.findAll("sectionNameField").size(), 1) << "a blank name keeps the field open";
    page.type("Middle");
    page.key(Qt::Key_Return);
    QStringList names;
    for (const ProjectSection& s : store.sections(p, false))
        names << s.name;
    EXPECT_EQ(names, QStringList({"First", "Middle", "Second"}));
    EXPECT_TRUE(page.findAll("sectionNameField").isEmpty());
    EXPECT_FALSE(name->hasActiveFocus()) << "the closed field let the keyboard go";
    EXPECT_FALSE(name->property("canUndo").toBool()) << "nor does it keep the typed name to undo";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add section"));
}

TEST_F(ListPageWindowTest, AProjectSectionAddsAtItsEndAndCollapses) {
    const QUuid p = rig.addProject("Home");
    const QUuid s = store.addSection(p, "Garden")->id;
    const QUuid rake = rig.addTask("Rake leaves", std::nullopt, p);
    store.update(rake, [&](TaskItem& t) { t.setSectionID(s); });
    show(Destination::project(p));
    // The second add line belongs to "Garden" (the first to "No section").
    openAdd(1);
    page.type("Plant bulbs");
    page.key(Qt::Key_Return);
    const std::optional<TaskItem> added = taskTitled("Plant bulbs");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->sectionID(), s);
    EXPECT_GT(added->childOrder(), rig.task(rake).childOrder());

    page.click(page.find("sectionCollapse"));
    EXPECT_TRUE(page.findAll("taskRow").isEmpty());
    EXPECT_TRUE(store.sections(p, false).first().collapsed.value_or(false));
}

// Ctrl+N opens the add line of the selected task's section, else the page's first.
TEST_F(ListPageWindowTest, NewTaskKeyOpensTheSelectedBlocksAddLine) {
    const QUuid p = rig.addProject("Home");
    const QUuid s = store.addSection(p, "Garden")->id;
    const QUuid rake = rig.addTask("Rake leaves", std::nullopt, p);
    store.update(rake, [&](TaskItem& t) { t.setSectionID(s); });
    rig.addTask("Sweep", std::nullopt, p);
    show(Destination::project(p));

    page.key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }));
    page.type("Fix the gate");
    page.key(Qt::Key_Return);
    ASSERT_TRUE(taskTitled("Fix the gate"));
    EXPECT_FALSE(taskTitled("Fix the gate")->sectionID()) << "the first line is \"No section\"'s";
    page.key(Qt::Key_Escape);

    model.selection()->selectRange(rake, false);
    page.key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }));
    page.type("Plant bulbs");
    page.key(Qt::Key_Return);
    ASSERT_TRUE(taskTitled("Plant bulbs"));
    EXPECT_EQ(taskTitled("Plant bulbs")->sectionID(), s);
}

// The floating command bar covers the list's bottom margin: a row the keys
// bring into view, and the add line Ctrl+N opens, end above it, not under it.
TEST_F(ListPageWindowTest, RowsBroughtIntoViewStayClearOfTheCommandBar) {
    QList<QUuid> tasks;
    for (int i = 0; i < 40; ++i)
        tasks.append(rig.addTask(QStringLiteral("Task %1").arg(i)));
    show(Destination::fixed(Destination::Kind::inbox));
    QQuickItem* list = page.find("pageList");
    ASSERT_NE(list, nullptr);
    const qreal covered = list->property("bottomMargin").toReal();
    ASSERT_GT(covered, 0);
    const auto clearOfTheBar = [&](QQuickItem* item) {
        const QRectF inList = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
        return inList.top() >= 0 && inList.bottom() <= list->height() - covered + 0.5;
    };

    page.key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }));
    page.settle();
    EXPECT_TRUE(clearOfTheBar(field()));
    // The preview under the field grows as fields are typed; it stays in view too.
    page.type("Call Dad sunday 6pm p2");
    page.settle();
    QQuickItem* preview = page.find("inlineAddParsed");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(clearOfTheBar(preview));
    page.key(Qt::Key_Escape);

    // Walking down with the keys from the top: the selected row is never under the bar.
    list->setProperty("contentY", list->property("originY"));
    model.selection()->selectRange(tasks.first(), false);
    page.settle();
    for (int i = 1; i < 25; ++i) {
        page.key(Qt::Key_Down);
        page.settle();
        QQuickItem* row = test::findTaskRow(page.root(), tasks.at(i).toString(QUuid::WithoutBraces).toUpper());
        ASSERT_NE(row, nullptr) << "row " << i;
        EXPECT_TRUE(clearOfTheBar(row)) << "row " << i;
    }
}

TEST_F(ListPageWindowTest, TheHeaderWrapsOnlyWhenGapTitleAndControlsDoNotFit) {
    show(Destination::fixed(Destination::Kind::inbox));
    QQuickItem* header = page.find("pageHeader");
    QQuickItem* title = page.find("pageHeaderTitleGroup");
    QQuickItem* controls = page.find("pageControls");
    ASSERT_TRUE(header && title && controls);
    const qreal need = 16 + title->implicitWidth() + controls->implicitWidth();
    EXPECT_EQ(header->implicitWidth(), need);

    header->setWidth(need);
    page.settle();
    EXPECT_TRUE(header->property("oneLine").toBool()) << "a tie stays on one line";
    EXPECT_EQ(controls->x() + controls->width(), header->width()) << "flush right";
    EXPECT_NEAR(title->y() + title->baselineOffset(), controls->y() + controls->baselineOffset(), 0.01);

    header->setWidth(need - 1);
    page.settle();
    EXPECT_FALSE(header->property("oneLine").toBool());
    EXPECT_EQ(controls->x(), 0);
    EXPECT_EQ(controls->y(), title->implicitHeight() + 10);
    EXPECT_EQ(header->implicitHeight(), title->implicitHeight() + 10 + controls->implicitHeight() + 24);
}

TEST_F(ListPageWindowTest, TheFilterAnchorReportsOncePerTurnAndOnlyChanges) {
    // Narrower than the readable width: the header follows the window's width.
    show(Destination::fixed(Destination::Kind::inbox), 600);
    EXPECT_EQ(page.find("filtersAnchor"), nullptr) << "no anchor before the app is interactive";
    model.windowState()->noteFirstFrame();
    rig.advance(0.2);
    ASSERT_TRUE(model.windowState()->isInteractive());
    page.settle();
    auto* anchor = qobject_cast<FilterAnchor*>(page.find("filtersAnchor"));
    ASSERT_NE(anchor, nullptr);
    QQuickItem* controls = page.find("pageControls");
    const QRectF expected = controls->mapRectToItem(page.root(), QRectF(0, 0, controls->width(), controls->height()));
    EXPECT_EQ(model.page()->filtersAnchor(), expected);

    QSignalSpy anchors(model.page(), &Page::filtersAnchorChanged);
    const int reports = anchor->reportCount();
    for (int i = 1; i <= 10; ++i)
        page.window->setWidth(page.window->width() + 1);  // ten moves in one turn
    EXPECT_EQ(anchor->reportCount(), reports);
    page.settle();
    EXPECT_EQ(anchor->reportCount(), reports + 1);
    EXPECT_EQ(anchors.count(), 1);
    EXPECT_EQ(model.page()->filtersAnchor().x(), expected.x() + 10);

    anchor->scheduleReport();
    page.settle();
    EXPECT_EQ(anchors.count(), 1) << "an unchanged rectangle is not written again";

    page.click(page.find("filtersButton"));
    EXPECT_TRUE(model.page()->filtersPresented());
}

TEST_F(ListPageWindowTest, ShowAllTasksClearsTheFilters) {
    rig.addTask("Errand");
    show(Destination::fixed(Destination::Kind::inbox));
    model.page()->togglePagePriority(Priority::p1);
    page.settle();
    QQuickItem* showAll = page.find("showAllTasks");
    ASSERT_NE(showAll, nullptr);
    ASSERT_TRUE(showAll->isVisible());
    EXPECT_EQ(page.find("filtersCount")->property("text").toString(), QStringLiteral("1"));
    page.click(showAll);
    EXPECT_FALSE(model.page()->effectiveViewOptions().hasActiveFilters());
    EXPECT_EQ(page.findAll("taskRow").size(), 1);
    EXPECT_FALSE(page.find("pageEmptyResult")->isVisible());
}

TEST_F(ListPageWindowTest, ContextLinesAndIndentedSubtasks) {
    const QUuid parent = rig.addTask("Trip");
    const QUuid child = rig.addTask("Pack bags", parent);
    store.update(child, [](TaskItem& t) { t.setPriority(Priority::p1); });
    show(Destination::fixed(Destination::Kind::inbox));
    model.page()->togglePagePriority(Priority::p1);
    page.settle();
    const QList<QQuickItem*> context = page.findAll("contextLine");
    ASSERT_EQ(context.size(), 1);
    EXPECT_EQ(context.first()->property("text").toString(), QStringLiteral("Trip"));
    const QList<QQuickItem*> rows = page.findAll("taskRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->x(), 20) << "one level in";
    // Indented, the row still ends where the list's lines end.
    const auto rightEdge = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    EXPECT_DOUBLE_EQ(rightEdge(rows.first()), rightEdge(context.first()));
}

TEST_F(ListPageWindowTest, EditTitleEditsTheRowInPlaceAndALongTitleGrowsTheRow) {
    const QUuid call = rig.addTask("Call about the 3pm meeting");
    const QUuid otherTask = rig.addTask("Other");
    show(Destination::fixed(Destination::Kind::inbox));
    QQuickItem* row = test::findTaskRow(page.root(), call.toString(QUuid::WithoutBraces).toUpper());
    ASSERT_NE(row, nullptr);
    const double oneLine = row->height();

    model.taskActions()->editTaskTitle(call.toString(QUuid::WithoutBraces).toUpper());
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = findItem(row, QStringLiteral("rowTitleEditor"));
        QQuickItem* edit = editor ? findItem(editor, QStringLiteral("singleLineEdit")) : nullptr;
        return edit && edit->hasActiveFocus();
    }));
    // The title's own words stay title words; an added word becomes a field.
    page.key(Qt::Key_End);
    page.type(QStringLiteral(" tomorrow"));
    page.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selection()->editingTask() == std::nullopt; }));
    const TaskItem edited = rig.task(call);
    EXPECT_EQ(edited.content(), QStringLiteral("Call about the 3pm meeting"));
    EXPECT_TRUE(edited.due().has_value());
    EXPECT_EQ(model.undoToasts()->undoManager()->undoActionName(), QStringLiteral("Edit title"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(row, QStringLiteral("rowTitleEditor")) == nullptr; }));
    // The keyboard is back on the row.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* focused = page.window->activeFocusItem();
        return focused && row->isAncestorOf(focused);
    }));

    // A long title wraps in the editor and the row grows with it; Escape
    // leaves it as it was.
    store.update(call, [](TaskItem& t) {
        t.setContent(QStringLiteral("Call about the 3pm meeting and ask whether the delivery windows for the "
                                    "warehouse can move to the mornings from next month on"));
    });
    page.settle();
    model.taskActions()->editTaskTitle(call.toString(QUuid::WithoutBraces).toUpper());
    QQuickItem* edit = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = findItem(row, QStringLiteral("rowTitleEditor"));
        edit = editor ? findItem(editor, QStringLiteral("singleLineEdit")) : nullptr;
        return edit && edit->property("lineCount").toInt() > 1 &&
               editor->property("reportedHeight").toDouble() ==
                   std::ceil(edit->property("contentHeight").toDouble()) + 6;
    }));
    // Words of a title changed elsewhere stay title words in the editor.
    const QVariantList literal = editor->property("session").value<QObject*>()->property("literal").toList();
    ASSERT_EQ(literal.size(), 1);
    EXPECT_EQ(literal.first().toList(), (QVariantList{0, int(rig.task(call).content().size())}));
    EXPECT_GE(editor->height() + 0.5, editor->property("reportedHeight").toDouble());
    EXPECT_GT(row->height(), oneLine);
    EXPECT_GE(row->height() + 0.5, editor->height());
    EXPECT_LE(edit->property("contentWidth").toDouble(), edit->width() + 0.5) << "broken at the width, not cut";
    page.shootBoth(QStringLiteral("row-title-editing"));
    page.key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selection()->editingTask() == std::nullopt; }));
    EXPECT_TRUE(rig.task(call).content().startsWith(QStringLiteral("Call about the 3pm meeting and ask")));

    // A click on another row while the title is edited ends the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(row, QStringLiteral("rowTitleEditor")) == nullptr; }));
    model.taskActions()->editTaskTitle(call.toString(QUuid::WithoutBraces).toUpper());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = findItem(row, QStringLiteral("rowTitleEditor"));
        edit = editor ? findItem(editor, QStringLiteral("singleLineEdit")) : nullptr;
        return edit && edit->hasActiveFocus();
    }));
    QQuickItem* other = test::findTaskRow(page.root(), otherTask.toString(QUuid::WithoutBraces).toUpper());
    ASSERT_NE(other, nullptr);
    page.click(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.selection()->editingTask() == std::nullopt; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(row, QStringLiteral("rowTitleEditor")) == nullptr; }));
}

}  // namespace
}  // namespace qiro
