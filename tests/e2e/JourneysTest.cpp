// Qiro as a person runs it: the real program on an X server of its own
// (Xvfb, GLX through Mesa's software OpenGL, Qt's default threaded render
// loop), a private session bus, real key and pointer events (XTEST) aimed
// at what its accessibility tree shows. Each journey starts on an empty
// store, checks the store file and the screen on the way, that Qiro stays
// alive throughout, and ends with Ctrl+Q, a new start and a check that the
// data is there. Pictures go to QIRO_SHOTS_DIR when it is set.

#include "JourneyFixture.h"
#include "TaskFields.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace qiro::e2e {
namespace {

const QString kButton = QStringLiteral("push button");

// The tasks' titles as a set, for comparisons that ignore the order.
QSet<QString> titleSet(const QStringList& titles) {
    return QSet<QString>(titles.cbegin(), titles.cend());
}

// Relative luminance of a colour, 0 (black) to 1 (white).
double luminance(QRgb colour) {
    return (0.2126 * qRed(colour) + 0.7152 * qGreen(colour) + 0.0722 * qBlue(colour)) / 255.0;
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// `folder` and everything below it that is not 0700 (a folder) or 0600 (a
// file), as "path 0644".
QStringList notOwnerOnly(const QString& folder) {
    QStringList wrong;
    const auto check = [&](const QString& path) {
        const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
        if (modeOf(path) != expected)
            wrong << path + QStringLiteral(" 0") + QString::number(modeOf(path), 8);
    };
    check(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    return wrong;
}

// A task row's whole name: its title, then its priority, project, labels
// and due as the row says them.
QString rowName(const QString& title, const QString& project, const QString& labels, const QString& due,
                int priority = 4) {
    return QStringLiteral("%1. Priority %2 \u00B7 %3 \u00B7 %4 \u00B7 %5").arg(title).arg(priority).arg(project, labels, due);
}

// A roadmap bar's name: its task and its one day.
QString roadmapBar(const QString& title, QDate day) {
    return title + QStringLiteral(", ") + QLocale::c().toString(day, QStringLiteral("MMM d"));
}

// A time of day as Qiro says it: English, with the narrow no-break space
// ICU puts before AM and PM.
QString clockTime(int hour, int minute) {
    return QStringLiteral("%1:%2\u202F%3")
        .arg((hour + 11) % 12 + 1)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// A task's block on a day plan, named whole: its times, AM or PM, and length.
QString blockName(const QString& title, QTime start, QTime end) {
    return QStringLiteral("%1, %2 to %3 \u00B7 %4 min, task")
        .arg(title, clockTime(start.hour(), start.minute()), clockTime(end.hour(), end.minute()))
        .arg(start.secsTo(end) / 60);
}

const QString kMeetingBlock = blockName(QStringLiteral("Meeting"), QTime(15, 0), QTime(16, 0));

// Anything but a task row of that whole name (a block of a day plan).
std::function<bool(const Element&)> notRow(const QString& name) {
    return [=](const Element& e) { return e.role != QLatin1String("list item") && e.name == name; };
}

class Journeys : public JourneyFixture {
protected:
    // A project's page: opened from the sidebar, where projects are listed
    // after the PROJECTS heading.
    void openProject(const QString& name) {
        const Element projects = find(QStringLiteral("heading"), QStringLiteral("PROJECTS"));
        click(find([&](const Element& e) {
            return e.role == kButton && e.name == name && e.extents.top() > projects.extents.top()
                   && e.extents.right() < projects.extents.left() + 260;
        }, QStringLiteral("the project ") + name + QStringLiteral(" in the sidebar")));
        find(QStringLiteral("heading"), name);
    }

    // One column of a task, found by title.
    QVariant taskField(const QString& title, const QString& column) {
        return store().value(QStringLiteral("SELECT %1 FROM task WHERE content = ?").arg(column), {title});
    }
    bool taskExists(const QString& title) {
        return store().value(QStringLiteral("SELECT count(*) FROM task WHERE content = ?"), {title}).toInt() == 1;
    }
    bool taskCompleted(const QString& title) { return !taskField(title, QStringLiteral("completed_at")).isNull(); }

    // Confirms the delete dialog, waits for the task to leave the file, then
    // takes it back with the toast's Undo (or Ctrl+Z) and waits for it to return.
    void confirmDeleteThenUndo(const QString& title, bool undoWithKeys) {
        find([&](const Element& e) { return e.role == QLatin1String("dialog") && e.name.contains(title); },
             QStringLiteral("the delete confirmation of ") + title);
        shoot(QStringLiteral("delete-confirmation"));
        click(dialogButton(QStringLiteral("Delete")));
        waitForStore([&](const StoreFile&) { return !taskExists(title); }, title + QStringLiteral(" deleted"));
        expectAlive(QStringLiteral("deleting ") + title);
        // The toast is pressed once the sheet is gone, as a person would.
        waitGone(isDialog, QStringLiteral("the delete confirmation"));
        if (undoWithKeys) {
            key("z", {"Control_L"});
        } else {
            findStarting(QStringLiteral("Deleted \u201C") + title);
            click(findSettled(named(kButton, QStringLiteral("Undo")), QStringLiteral("the toast's Undo")));
        }
        waitForStore([&](const StoreFile&) { return taskExists(title); }, title + QStringLiteral(" back after Undo"));
        row(title);
    }

    // The bulk bar's band across the window's foot, found by its "Done".
    QRect bulkBar() {
        const Element done = find(kButton, QStringLiteral("Done"));
        return QRect(0, done.extents.top() - 12, 1 << 16, done.extents.height() + 24);
    }
    void bulkButton(const QString& name) {
        const QRect bar = bulkBar();
        click(find([&](const Element& e) { return e.name == name && bar.contains(e.middle()); },
                   QStringLiteral("the bulk bar's ") + name));
    }
    // One of the bar's menus, then its items in turn (a submenu's path).
    void bulkMenu(const QString& menu, const QStringList& path) {
        // What already carries an item's name (a project in the sidebar) is
        // not the menu's item: only what the menu brought counts. (A submenu
        // may reach down over the bar.)
        QList<QRect> before;
        for (const Element& e : run().elements())
            if (path.contains(e.name))
                before << e.extents;
        bulkButton(menu);
        for (const QString& item : path)
            click(find(
                [&](const Element& e) { return e.name == item && !before.contains(e.extents); },
                QStringLiteral("the menu item ") + item));
    }
    // A file or folder listed in the file chooser, by its name.
    Element chooserEntry(const QString& name) { return find(QStringLiteral("label"), name); }

    // The filters panel's layout button, then the project's stored layout.
    void chooseLayout(const QString& button, const QString& stored) {
        click(kButton, QStringLiteral("Filters"));
        click(kButton, button);
        key("Escape");
        waitGone(named(QStringLiteral("dialog"), QStringLiteral("Page filters")), QStringLiteral("the filters panel"));
        waitForStore([&](const StoreFile& s) {
            return s.value(QStringLiteral("SELECT layout FROM project WHERE name = 'Work'")).toString() == stored;
        }, QStringLiteral("the Work project's layout ") + stored);
    }

    // A plain click opens a task and selects nothing: every row takes a Control-click.
    void selectThree(const QStringList& titles) {
        controlClick(row(titles[0]));
        controlClick(row(titles[1]));
        controlClick(row(titles[2]));
        find(QString(), QStringLiteral("3 selected"));
    }
};

// The days typed words name, from the day they were typed on: weeks run
// from Monday to Sunday, as the quick-add grammar reads them.
QDate mondayOf(QDate day) {
    return day.addDays(1 - day.dayOfWeek());
}
QDate firstMondayFrom(QDate day) {
    return day.addDays((8 - day.dayOfWeek()) % 7);
}

// A line typed into the add form and what each of its words must become in
// the store, for the day it was typed on.
struct TypedLine {
    const char* line;
    const char* title;
    std::function<TaskFields(QDate)> fields;
};

TaskFields filed(const char* project, const char* section = "") {
    TaskFields f;
    f.project = QString::fromUtf8(project);
    f.section = QString::fromUtf8(section);
    return f;
}

const TypedLine kFirstLine{"Draft the budget #Work p1", "Draft the budget", [](QDate) {
    TaskFields f = filed("Work");
    f.priority = 1;
    return f;
}};

const TypedLine kInboxLines[] = {
    {"Meeting today 3pm for 1h #Work", "Meeting", [](QDate day) {
         TaskFields f = filed("Work");
         f.dueDay = day;
         f.dueTime = QTime(15, 0);
         f.blocks << TaskFields::block(day, QTime(15, 0), QTime(16, 0));
         return f;
     }},
    {"Water the plants every monday @home", "Water the plants", [](QDate day) {
         TaskFields f = filed("Inbox");
         f.labels = {QStringLiteral("home")};
         f.dueDay = firstMondayFrom(day);
         f.repeats = QStringLiteral("every monday");
         return f;
     }},
    {"Call the bank tomorrow 10am remind 30m before", "Call the bank", [](QDate day) {
         TaskFields f = filed("Inbox");
         f.dueDay = day.addDays(1);
         f.dueTime = QTime(10, 0);
         f.minutesBefore = {30};
         return f;
     }},
    {"Book flights next friday #Work /Planning", "Book flights", [](QDate day) {
         TaskFields f = filed("Work", "Planning");
         f.dueDay = mondayOf(day).addDays(7 + 4);
         return f;
     }},
    {"Pay rent every month p2", "Pay rent", [](QDate day) {
         TaskFields f = filed("Inbox");
         f.priority = 2;
         f.dueDay = day;
         f.repeats = QStringLiteral("every month");
         return f;
     }},
    {"Buy milk today @errand", "Buy milk", [](QDate day) {
         TaskFields f = filed("Inbox");
         f.labels = {QStringLiteral("errand")};
         f.dueDay = day;
         return f;
     }},
    {"Review slides tomorrow 2pm for 45 min #Work", "Review slides", [](QDate day) {
         TaskFields f = filed("Work");
         f.dueDay = day.addDays(1);
         f.dueTime = QTime(14, 0);
         f.blocks << TaskFields::block(day.addDays(1), QTime(14, 0), QTime(14, 45));
         return f;
     }},
    {"Renew passport next month", "Renew passport", [](QDate day) {
         TaskFields f = filed("Inbox");
         f.dueDay = day.addMonths(1);
         return f;
     }},
    {"Plan the offsite next week #Work /Planning @team p3", "Plan the offsite", [](QDate day) {
         TaskFields f = filed("Work", "Planning");
         f.priority = 3;
         f.labels = {QStringLiteral("team")};
         f.dueDay = mondayOf(day).addDays(7);
         return f;
     }},
};

// First start, the start page left, ten varied lines added and each stored
// field by field, then Today with the day plan's timed block, Upcoming, and a
// project as a board, a calendar and a roadmap, each told by what only it
// shows; all of it still there after Ctrl+Q and a new start.
TEST_F(Journeys, FirstStartQuickAddTodayUpcomingAndProjectLayouts) {
    start();
    leaveStartPage();
    shoot(QStringLiteral("inbox-empty"));

    // The day each line is typed on decides what its words mean; a journey
    // that crosses midnight holds either day's reading.
    const QDate typedFrom = QDate::currentDate();
    addTasks({QString::fromUtf8(kFirstLine.line)});
    openProject(QStringLiteral("Work"));
    addSection(QStringLiteral("Planning"));
    openPage(QStringLiteral("Inbox"));
    QStringList lines;
    for (const TypedLine& typed : kInboxLines)
        lines << QString::fromUtf8(typed.line);
    addTasks(lines);
    const QDate typedUntil = QDate::currentDate();
    expectAlive(QStringLiteral("quick add"));
    row(QStringLiteral("Water the plants"));
    shoot(QStringLiteral("inbox-added"));

    QSet<QString> titles{QString::fromUtf8(kFirstLine.title)};
    for (const TypedLine& typed : kInboxLines)
        titles << QString::fromUtf8(typed.title);
    waitForStore([&](const StoreFile& s) { return titleSet(s.taskTitles()) == titles; }, QStringLiteral("ten tasks"));
    // What each line's words became, field by field.
    const StoreFile file = store();
    std::vector<TypedLine> all{kFirstLine};
    all.insert(all.end(), std::begin(kInboxLines), std::end(kInboxLines));
    for (const TypedLine& typed : all) {
        SCOPED_TRACE(typed.line);
        const std::optional<TaskFields> stored = TaskFields::stored(file, QString::fromUtf8(typed.title));
        ASSERT_TRUE(stored) << typed.title << " is not in the store";
        if (stored->text() != typed.fields(typedUntil).text()) {
            EXPECT_EQ(stored->text(), typed.fields(typedFrom).text());
        }
    }
    const QDate today = typedUntil;

    // Today: the meeting is a timed block on the day plan, drawn by the
    // render thread from what the page gathered.
    openPage(QStringLiteral("Today"));
    const Element block = find(notRow(kMeetingBlock), QStringLiteral("the meeting's block on the day plan"));
    ASSERT_TRUE(block.extents.width() > 0 && block.extents.height() > 0);
    find(named(QStringLiteral("list item"), rowName(QStringLiteral("Buy milk"), QStringLiteral("Inbox"),
                                                    QStringLiteral("errand"), QStringLiteral("Today"))),
         QStringLiteral("the row of Buy milk, due today"));
    expectAlive(QStringLiteral("Today"));
    shoot(QStringLiteral("today"));
    const QRect inner = block.extents.adjusted(4, 4, -4, -4);
    ASSERT_FALSE(inner.isEmpty());
    // The block is painted: its middle differs from the page around it. A
    // page shown again draws what changed meanwhile on its next frame.
    const auto blockDrawn = [&] {
        const QImage screen = desktop().grab();
        return screen.pixel(inner.center()) != screen.pixel(block.extents.right() + 40, block.extents.center().y());
    };
    QElapsedTimer waited;
    waited.start();
    while (!blockDrawn() && waited.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_TRUE(blockDrawn()) << "the day plan's block is not drawn";

    openPage(QStringLiteral("Upcoming"));
    find(named(QStringLiteral("list item"), rowName(QStringLiteral("Call the bank"), QStringLiteral("Inbox"),
                                                    QStringLiteral("No labels"),
                                                    QStringLiteral("Tomorrow ") + clockTime(10, 0))),
         QStringLiteral("the row of Call the bank, tomorrow at 10:00 AM"));
    expectAlive(QStringLiteral("Upcoming"));
    shoot(QStringLiteral("upcoming"));

    openProject(QStringLiteral("Work"));
    // The board: its columns are lists named after their sections, the cards in them.
    chooseLayout(QStringLiteral("Board layout"), QStringLiteral("board"));
    const Element planning = find(named(QStringLiteral("list"), QStringLiteral("Planning")),
                                  QStringLiteral("the board's Planning column"));
    const Element loose = find(named(QStringLiteral("list"), QStringLiteral("No section")),
                               QStringLiteral("the board's No section column"));
    EXPECT_TRUE(planning.extents.contains(row(QStringLiteral("Book flights")).middle()));
    EXPECT_TRUE(planning.extents.contains(row(QStringLiteral("Plan the offsite")).middle()));
    EXPECT_TRUE(loose.extents.contains(row(QStringLiteral("Draft the budget")).middle()));
    expectAlive(QStringLiteral("Board layout"));
    shoot(QStringLiteral("board"));
    // A card dragged with the real pointer into the Planning column, under
    // its last card: filed there, and shown there.
    {
        const QPoint from = row(QStringLiteral("Draft the budget")).middle();
        const Element last = row(QStringLiteral("Plan the offsite"));
        const QPoint to(last.middle().x(), last.extents.bottom() + 24);
        pressAndDragTo(from, to);
        desktop().release(to);
    }
    waitForStore([&](const StoreFile& s) {
        return TaskFields::stored(s, QStringLiteral("Draft the budget")).value_or(TaskFields()).section
               == QLatin1String("Planning");
    }, QStringLiteral("Draft the budget in the Planning section"));
    const Element dropped = findSettled(nameStartsWith(QStringLiteral("list item"), QStringLiteral("Draft the budget.")),
                                        QStringLiteral("the budget's card after the drop"));
    EXPECT_TRUE(find(named(QStringLiteral("list"), QStringLiteral("Planning")), QStringLiteral("the Planning column"))
                    .extents.contains(dropped.middle()))
        << "the card is not in the Planning column";
    expectAlive(QStringLiteral("the card's drag"));
    shoot(QStringLiteral("board-dragged"));
    // The calendar: the day grid with the meeting's block at its time.
    chooseLayout(QStringLiteral("Calendar layout"), QStringLiteral("calendar"));
    find(notRow(kMeetingBlock), QStringLiteral("the meeting's block on the calendar"));
    expectAlive(QStringLiteral("Calendar layout"));
    shoot(QStringLiteral("calendar"));
    // The roadmap: a bar for each dated task, named with its days.
    chooseLayout(QStringLiteral("Roadmap layout"), QStringLiteral("roadmap"));
    const QString flights = roadmapBar(QStringLiteral("Book flights"), mondayOf(today).addDays(7 + 4));
    find(named({}, flights), QStringLiteral("the roadmap's bar ") + flights);
    expectAlive(QStringLiteral("Roadmap layout"));
    shoot(QStringLiteral("roadmap"));

    quitAndRestart();
    // Qiro opens on Today, with the meeting on its day plan, and everything added is there.
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    find(notRow(kMeetingBlock), QStringLiteral("the meeting's block after a new start"));
    EXPECT_EQ(titleSet(store().taskTitles()), titles);
    openProject(QStringLiteral("Work"));
    EXPECT_EQ(store().value(QStringLiteral("SELECT layout FROM project WHERE name = 'Work'")).toString(),
              QStringLiteral("roadmap"));
    find(named({}, roadmapBar(QStringLiteral("Meeting"), today)), QStringLiteral("the roadmap after a new start"));
    expectAlive(QStringLiteral("the roadmap after a new start"));
    quit();
}

// Completing and taking it back, and deleting a task three ways (the row's
// menu, the pane's "More" menu, the Delete key), each confirmed, each undone.
TEST_F(Journeys, CompleteUndoAndDeleteThreeWaysWithConfirmationAndUndo) {
    start();
    leaveStartPage();
    const QStringList titles{QStringLiteral("Water the ferns"), QStringLiteral("Return the library books"),
                             QStringLiteral("Renew the car insurance"), QStringLiteral("Email the landlord")};
    addTasks(titles);
    waitForStore([&](const StoreFile& s) { return s.openTaskTitles().size() == 4; }, QStringLiteral("four tasks"));

    // Complete with the box; once the short hold is over it is in the file
    // and its row leaves the page.
    click(kButton, QStringLiteral("Complete Water the ferns"));
    waitForStore([&](const StoreFile&) { return taskCompleted(QStringLiteral("Water the ferns")); },
                 QStringLiteral("Water the ferns completed"));
    rowGone(QStringLiteral("Water the ferns"));
    key("z", {"Control_L"});
    waitForStore([&](const StoreFile&) { return !taskCompleted(QStringLiteral("Water the ferns")); },
                 QStringLiteral("Water the ferns open again after Undo"));
    row(QStringLiteral("Water the ferns"));

    // The row's menu.
    rightClick(row(QStringLiteral("Return the library books")));
    click(kButton, QStringLiteral("Delete"));
    confirmDeleteThenUndo(QStringLiteral("Return the library books"), false);

    // The pane's "More" menu.
    click(row(QStringLiteral("Renew the car insurance")));
    find(QStringLiteral("panel"), QStringLiteral("Task: Renew the car insurance"));
    // A menu button (Qt Quick Controls 6.4 reports its buttons as push buttons).
    // Pressed once the pane has slid in.
    click(findSettled([](const Element& e) {
        return e.name == QLatin1String("More")
               && (e.role == QLatin1String("button menu") || e.role == QLatin1String("push button"));
    }, QStringLiteral("the pane's More")));
    click(kButton, QStringLiteral("Delete"));
    confirmDeleteThenUndo(QStringLiteral("Renew the car insurance"), true);
    key("Escape");

    // The Delete key on the selected row.
    click(row(QStringLiteral("Email the landlord")));
    find(QStringLiteral("panel"), QStringLiteral("Task: Email the landlord"));
    const Element landlord = row(QStringLiteral("Email the landlord"));
    click(landlord);
    key("Delete");
    confirmDeleteThenUndo(QStringLiteral("Email the landlord"), false);
    expectAlive(QStringLiteral("deleting"));

    quitAndRestart();
    openPage(QStringLiteral("Inbox"));
    for (const QString& title : titles)
        row(title);
    EXPECT_EQ(titleSet(store().openTaskTitles()), titleSet(titles));
    quit();
}

// Three rows selected with Control-click, then every action of the bulk bar
// on them, each checked in the store: priority, date, labels (new, add,
// remove, clear), section, project, complete (and Undo), delete (confirmed,
// and Undo), Done. Completing or deleting empties the selection, and so does
// moving the tasks off the page; Undo brings the tasks back unselected.
TEST_F(Journeys, MultiSelectAndEveryBulkBarAction) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Sort the mail #Home")});
    openProject(QStringLiteral("Home"));
    addSection(QStringLiteral("Errands"));
    openPage(QStringLiteral("Inbox"));
    const QStringList chosen{QStringLiteral("Buy stamps @post"), QStringLiteral("Clean the garage"),
                             QStringLiteral("Call the plumber")};
    addTasks(chosen + QStringList{QStringLiteral("Stay as you are")});
    const QStringList titles{QStringLiteral("Buy stamps"), QStringLiteral("Clean the garage"),
                             QStringLiteral("Call the plumber")};
    waitForStore([&](const StoreFile& s) { return s.taskCount() == 5; }, QStringLiteral("five tasks"));

    selectThree(titles);
    shoot(QStringLiteral("bulk-bar"));

    const QString chosenSql = QStringLiteral(" FROM task WHERE content IN ('Buy stamps', 'Clean the garage', "
                                             "'Call the plumber')");
    const auto allThree = [&](const QString& condition) {
        return [=](const StoreFile& s) {
            return s.value(QStringLiteral("SELECT count(*)") + chosenSql + QStringLiteral(" AND ") + condition)
                       .toInt() == 3;
        };
    };
    // Each of the three as the store holds it, against what it must be now.
    const auto allThreeAre = [&](const std::function<void(const QString& title, TaskFields&)>& expected) {
        return [=](const StoreFile& s) {
            for (const QString& title : titles) {
                const std::optional<TaskFields> stored = TaskFields::stored(s, title);
                TaskFields want = stored.value_or(TaskFields());
                expected(title, want);
                if (!stored || stored->text() != want.text())
                    return false;
            }
            return true;
        };
    };
    bulkMenu(QStringLiteral("Priority"), {QStringLiteral("Priority 1")});
    waitForStore(allThreeAre([](const QString&, TaskFields& f) { f.priority = 1; }), QStringLiteral("priority 1"));
    const QDate chosenOn = QDate::currentDate();
    bulkMenu(QStringLiteral("Date"), {QStringLiteral("Tomorrow")});
    waitForStore([&](const StoreFile& s) {
        return allThreeAre([&](const QString&, TaskFields& f) { f.dueDay = chosenOn.addDays(1); })(s)
               || allThreeAre([&](const QString&, TaskFields& f) { f.dueDay = QDate::currentDate().addDays(1); })(s);
    }, QStringLiteral("all three due tomorrow"));

    // Buy stamps came with its own label; the others had none.
    const auto labelled = [&](const QStringList& added) {
        return allThreeAre([=](const QString& title, TaskFields& f) {
            f.labels = added;
            if (title == QLatin1String("Buy stamps") && !added.contains(QStringLiteral("post")) && !added.isEmpty())
                f.labels << QStringLiteral("post");
        });
    };
    bulkMenu(QStringLiteral("Labels"), {QStringLiteral("New label\u2026")});
    typeIntoFocusedField(QStringLiteral("urgent\n"));
    waitForStore(labelled({QStringLiteral("urgent")}), QStringLiteral("the new label on all three"));
    bulkMenu(QStringLiteral("Labels"), {QStringLiteral("Remove urgent")});
    waitForStore(allThreeAre([](const QString& title, TaskFields& f) {
        f.labels = title == QLatin1String("Buy stamps") ? QStringList{QStringLiteral("post")} : QStringList{};
    }), QStringLiteral("the label removed from all three"));
    bulkMenu(QStringLiteral("Labels"), {QStringLiteral("Add post")});
    waitForStore(labelled({QStringLiteral("post")}), QStringLiteral("the label added to all three"));
    bulkMenu(QStringLiteral("Labels"), {QStringLiteral("Clear labels")});
    waitForStore(labelled({}), QStringLiteral("no labels on any of the three"));

    // Moved off the page, the three leave the selection: the bar goes with them.
    bulkMenu(QStringLiteral("Section"), {QStringLiteral("Home"), QStringLiteral("Errands")});
    waitForStore(allThree(QStringLiteral("section_id = (SELECT id FROM section WHERE name = 'Errands')")),
                 QStringLiteral("the section"));
    waitGone(named({}, QStringLiteral("3 selected")), QStringLiteral("the bulk bar of three tasks moved away"));
    openProject(QStringLiteral("Home"));
    selectThree(titles);
    bulkMenu(QStringLiteral("Project"), {QStringLiteral("Inbox")});
    waitForStore(allThree(QStringLiteral("project_id = (SELECT id FROM project WHERE is_inbox = 1) "
                                         "AND section_id IS NULL")),
                 QStringLiteral("moved back to the Inbox"));
    waitGone(named({}, QStringLiteral("3 selected")), QStringLiteral("the bulk bar of three tasks moved back"));
    openPage(QStringLiteral("Inbox"));
    selectThree(titles);
    expectAlive(QStringLiteral("bulk edits"));
    shoot(QStringLiteral("bulk-edited"));

    // Completing the selection empties it (the bar goes with the rows); the
    // same happens to deleted tasks. Undo brings the tasks back as they were
    // before being chosen: open, not chosen, no bar; at most one of them is
    // the keyboard's current row, drawn (and read) as selected. The next
    // action starts with a new choice.
    const auto unselectedAfterUndo = [&](const QString& step) {
        int drawnSelected = 0;
        for (const QString& title : titles)
            drawnSelected += row(title).is(Element::selected) ? 1 : 0;
        EXPECT_LE(drawnSelected, 1) << "the three came back chosen after " << step.toStdString();
        EXPECT_FALSE(shows([](const Element& e) { return e.name.endsWith(QLatin1String(" selected")); }))
            << "a bulk bar after " << step.toStdString();
    };
    bulkButton(QStringLiteral("Complete"));
    findStarting(QStringLiteral("Completed 3 tasks"));
    waitGone(named({}, QStringLiteral("3 selected")), QStringLiteral("the bulk bar of three completed tasks"));
    waitForStore(allThree(QStringLiteral("completed_at IS NOT NULL")), QStringLiteral("three completed"));
    for (const QString& title : titles)
        rowGone(title);
    row(QStringLiteral("Stay as you are"));
    key("z", {"Control_L"});
    waitForStore(allThree(QStringLiteral("completed_at IS NULL")), QStringLiteral("three open after Undo"));
    unselectedAfterUndo(QStringLiteral("Complete and Undo"));
    shoot(QStringLiteral("undone-completion"));

    selectThree(titles);
    bulkButton(QStringLiteral("Delete"));
    click(dialogButton(QStringLiteral("Delete")));
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("three deleted"));
    findStarting(QStringLiteral("Deleted 3 tasks"));
    waitGone(isDialog, QStringLiteral("the delete confirmation"));
    waitGone(named({}, QStringLiteral("3 selected")), QStringLiteral("the bulk bar of three deleted tasks"));
    click(findSettled(named(kButton, QStringLiteral("Undo")), QStringLiteral("the toast's Undo")));
    waitForStore([](const StoreFile& s) { return s.taskCount() == 5; }, QStringLiteral("three back after Undo"));
    unselectedAfterUndo(QStringLiteral("Delete and Undo"));
    shoot(QStringLiteral("undone-deletion"));

    selectThree(titles);
    bulkButton(QStringLiteral("Done"));
    waitGone(named({}, QStringLiteral("3 selected")), QStringLiteral("the bulk bar"));
    expectAlive(QStringLiteral("bulk bar"));

    quitAndRestart();
    openPage(QStringLiteral("Inbox"));
    for (const QString& title : titles)
        row(title);
    EXPECT_EQ(store().value(QStringLiteral("SELECT count(*)") + chosenSql
                            + QStringLiteral(" AND priority = 1 AND completed_at IS NULL")).toInt(), 3);
    quit();
}

// The real file chooser: an export saved under a typed name in another
// folder, then that Kiv export and a Todoist CSV imported as copies, each
// copy read back field by field: a task filed in a section, with notes, a
// label, a priority, a time, a repeat and a reminder, and the CSV's
// priorities.
TEST_F(Journeys, ImportAndExportThroughTheFileChooser) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Book the ferry #Trip")});
    openProject(QStringLiteral("Trip"));
    addSection(QStringLiteral("Gear"));
    addTasks({QStringLiteral("Pack the tent every friday 6pm #Trip /Gear p2 @camping remind 1h before")});
    writeNotes(QStringLiteral("Pack the tent"), QStringLiteral("Dry the fly sheet first"));
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));
    const TaskFields source = TaskFields::stored(store(), QStringLiteral("Pack the tent")).value_or(TaskFields());
    {
        // As typed (its first Friday aside, which the clock decides).
        TaskFields typed = filed("Trip", "Gear");
        typed.notes = QStringLiteral("Dry the fly sheet first");
        typed.priority = 2;
        typed.labels = {QStringLiteral("camping")};
        typed.dueDay = source.dueDay;
        typed.dueTime = QTime(18, 0);
        typed.repeats = QStringLiteral("every friday 6pm");
        typed.minutesBefore = {60};
        ASSERT_EQ(source.text(), typed.text());
        ASSERT_TRUE(source.dueDay && source.dueDay->dayOfWeek() == Qt::Friday) << source.text().toStdString();
    }

    const QString exports = run().home() + QStringLiteral("/Exports");
    ASSERT_TRUE(QDir().mkpath(exports));
    const QString csv = run().home() + QStringLiteral("/Documents/Garden.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE\r\n"
                   "task,Plant the tulips,,1,1,,,,,\r\n"
                   "task,Mow the lawn,,4,1,,,,,\r\n");
    }

    // Export: the chooser opens in Documents with a name to save under; the
    // owner types another name, goes to another folder and saves there.
    click(kButton, QStringLiteral("Main Menu"));
    click(kButton, QStringLiteral("Data"));
    click(kButton, QStringLiteral("Export Tasks and Projects\u2026"));
    find(kButton, QStringLiteral("Documents"));
    const Element name = find([](const Element& e) {
        return e.role == QLatin1String("text") && e.is(Element::enabled)
               && !e.description.startsWith(QLatin1String("Task name"));
    }, QStringLiteral("the chooser's file name field"));
    shoot(QStringLiteral("export-chooser"));
    click(name);
    key("a", {"Control_L"});
    desktop().type(QStringLiteral("qiro-export.json"));
    click(find(kButton, QStringLiteral("home")));
    desktop().doubleClick(chooserEntry(QStringLiteral("Exports")).middle());
    find(kButton, QStringLiteral("Exports"));
    shoot(QStringLiteral("export-named"));
    click(kButton, QStringLiteral("Save"));
    const QString exported = exports + QStringLiteral("/qiro-export.json");
    const auto exists = [&] { return QFileInfo(exported).size() > 0; };
    waitForStore([&](const StoreFile&) { return exists(); }, QStringLiteral("the export file ") + exported);
    {
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(QJsonDocument::fromJson(text).isObject()) << "the export is no JSON object";
        EXPECT_TRUE(text.contains("Pack the tent"));
    }
    expectAlive(QStringLiteral("export"));

    // Import that export: copies beside the data.
    click(kButton, QStringLiteral("Main Menu"));
    click(kButton, QStringLiteral("Data"));
    click(kButton, QStringLiteral("Import Kiv or Todoist File\u2026"));
    click(find(kButton, QStringLiteral("home")));
    desktop().doubleClick(chooserEntry(QStringLiteral("Exports")).middle());
    click(chooserEntry(QStringLiteral("qiro-export.json")));
    click(kButton, QStringLiteral("Open"));
    click(dialogButton(QStringLiteral("Import Copies")));
    waitForStore([](const StoreFile& s) {
        return s.taskTitles().count(QStringLiteral("Pack the tent")) == 2;
    }, QStringLiteral("the export's copy"));
    // The copy, in a project of its own, has every field of its source.
    TaskFields copied = source;
    copied.project = QStringLiteral("Trip (imported)");
    EXPECT_EQ(TaskFields::stored(store(), QStringLiteral("Pack the tent"), copied.project).value_or(TaskFields()).text(),
              copied.text());
    EXPECT_EQ(TaskFields::stored(store(), QStringLiteral("Pack the tent"), QStringLiteral("Trip"))
                  .value_or(TaskFields())
                  .text(),
              source.text())
        << "the source is as it was";

    // And a Todoist project CSV.
    click(kButton, QStringLiteral("Main Menu"));
    click(kButton, QStringLiteral("Data"));
    click(kButton, QStringLiteral("Import Kiv or Todoist File\u2026"));
    click(find(kButton, QStringLiteral("home")));
    desktop().doubleClick(chooserEntry(QStringLiteral("Documents")).middle());
    click(chooserEntry(QStringLiteral("Garden.csv")));
    click(kButton, QStringLiteral("Open"));
    click(dialogButton(QStringLiteral("Import Copies")));
    waitForStore([](const StoreFile& s) {
        return s.projectNames().contains(QStringLiteral("Garden (imported)"))
               && s.taskTitles().contains(QStringLiteral("Plant the tulips"));
    }, QStringLiteral("the CSV's project"));
    // Its PRIORITY 1 is the highest, 4 the lowest.
    for (const auto& [title, priority] : {std::pair{"Plant the tulips", 1}, std::pair{"Mow the lawn", 4}}) {
        TaskFields csvTask = filed("Garden (imported)");
        csvTask.priority = priority;
        EXPECT_EQ(TaskFields::stored(store(), QString::fromLatin1(title)).value_or(TaskFields()).text(), csvTask.text());
    }
    openProject(QStringLiteral("Garden (imported)"));
    row(QStringLiteral("Mow the lawn"));
    expectAlive(QStringLiteral("import"));
    shoot(QStringLiteral("imported"));

    quitAndRestart();
    EXPECT_TRUE(QFileInfo::exists(exported));
    const QStringList after = store().taskTitles();
    EXPECT_EQ(after.count(QStringLiteral("Pack the tent")), 2);
    EXPECT_EQ(TaskFields::stored(store(), QStringLiteral("Pack the tent"), copied.project).value_or(TaskFields()).text(),
              copied.text());
    EXPECT_TRUE(after.contains(QStringLiteral("Plant the tulips")));
    EXPECT_TRUE(after.contains(QStringLiteral("Mow the lawn")));
    quit();
}

// Dark appearance and a larger text from the settings, and the window moved
// and resized: all of it the same after Ctrl+Q and a new start.
TEST_F(Journeys, AppearanceTextSizeAndWindowPlaceKeptAcrossARestart) {
    start();
    leaveStartPage();
    const int headingBefore = find(QStringLiteral("heading"), QStringLiteral("Inbox")).extents.height();

    // Settings: the appearance, and further down, the text size.
    const auto viewPreference = [&](const char* key) {
        QFile views(run().storeFolder() + QStringLiteral("/store.views.json"));
        if (!views.open(QIODevice::ReadOnly))
            return QJsonValue();
        return QJsonDocument::fromJson(views.readAll()).object().value(QLatin1String(key));
    };
    key("comma", {"Control_L"});
    const Element settings = find(QStringLiteral("frame"), QStringLiteral("Settings"));
    click(kButton, QStringLiteral("Dark"));
    waitForStore([&](const StoreFile&) { return viewPreference("appearance").toString() == QLatin1String("Dark"); },
                 QStringLiteral("Dark in the view preferences"));
    click(scrollTo(settings, named(kButton, QStringLiteral("Larger")), QStringLiteral("the text size's Larger")));
    waitForStore([&](const StoreFile&) { return viewPreference("textSize").toInt() == 1; },
                 QStringLiteral("a larger text in the view preferences"));
    shoot(QStringLiteral("settings-dark"));
    // Done with the settings: they close, and the page is in view again.
    key("Escape");
    waitGone(named(QStringLiteral("frame"), QStringLiteral("Settings")), QStringLiteral("the settings window"));

    // The main window, moved and resized as a window manager does it.
    const unsigned long window = desktop().findWindow(QStringLiteral("Qiro"));
    ASSERT_NE(window, 0u);
    const QRect place(173, 61, 1111, 777);
    desktop().placeWindow(window, place);
    find([&](const Element& e) { return e.role == QLatin1String("frame") && e.name == QLatin1String("Qiro")
                                        && e.extents == place; }, QStringLiteral("the window at its new place"));
    const int headingLarger = find(QStringLiteral("heading"), QStringLiteral("Inbox")).extents.height();
    EXPECT_GT(headingLarger, headingBefore) << "the larger text is not shown";

    const auto pageIsDark = [&] {
        const QImage screen = desktop().grab();
        // A point of the page column, right of the sidebar, under the header.
        return luminance(screen.pixel(place.left() + place.width() * 3 / 4, place.top() + place.height() / 2)) < 0.25;
    };
    EXPECT_TRUE(pageIsDark()) << "the page is not dark";
    shoot(QStringLiteral("dark-moved"));

    quitAndRestart();
    const unsigned long again = desktop().findWindow(QStringLiteral("Qiro"));
    ASSERT_NE(again, 0u);
    EXPECT_EQ(desktop().windowFrame(again), place);
    openPage(QStringLiteral("Inbox"));
    EXPECT_EQ(find(QStringLiteral("heading"), QStringLiteral("Inbox")).extents.height(), headingLarger);
    EXPECT_TRUE(pageIsDark()) << "the page is not dark after a new start";
    shoot(QStringLiteral("after-restart"));
    quit();
}

// Started with an open umask (000), as a careless session may start it:
// what Qiro writes is the owner's alone all the same. The store folder and
// every file in it (the store and its journal, the view preferences, the
// window's place kept at quit), the settings file and its folder (left open
// by an older version), and the folders Qt keeps its compiled QML and the
// real OpenGL render loop's shaders in.
TEST_F(Journeys, AtAnOpenUmaskEverythingQiroWritesIsTheOwnersAlone) {
    // What an older version left open: its settings folder and file.
    const QString settings = scratchPath() + QStringLiteral("/config/fernwick.com");
    ASSERT_TRUE(QDir().mkpath(settings));
    QFile old(settings + QStringLiteral("/Qiro.conf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[General]\nopenAtLogin=false\n");
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(old.fileName()).constData(), 0666), 0);
    setUmask(0);
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Pay rent")});
    key("Escape");
    waitForStore([](const StoreFile& s) { return s.taskTitles().contains(QStringLiteral("Pay rent")); },
                 QStringLiteral("the task in the store"));
    const unsigned long window = desktop().findWindow(QStringLiteral("Qiro"));
    ASSERT_NE(window, 0u);
    const QRect place(120, 70, 1000, 700);
    desktop().placeWindow(window, place);
    find([&](const Element& e) { return e.role == QLatin1String("frame") && e.name == QLatin1String("Qiro")
                                        && e.extents == place; }, QStringLiteral("the window at its new place"));
    quit();

    EXPECT_EQ(store().taskTitles(), QStringList{QStringLiteral("Pay rent")});
    const QString storeFolder = run().storeFolder();
    EXPECT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.window.json")));
    EXPECT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.json")));
    EXPECT_EQ(notOwnerOnly(storeFolder).join(u'\n').toStdString(), "");
    ASSERT_TRUE(QFileInfo::exists(settings + QStringLiteral("/Qiro.conf")));
    EXPECT_EQ(notOwnerOnly(settings).join(u'\n').toStdString(), "");
    // Qt's caches: the folders are the owner's, so what is in them is too.
    const QDir cache(scratchPath() + QStringLiteral("/cache"));
    EXPECT_EQ(modeOf(cache.filePath(QStringLiteral("Qiro"))), 0700);
    const QStringList shaderCaches = cache.entryList({QStringLiteral("qtshadercache-*")}, QDir::Dirs);
    EXPECT_FALSE(shaderCaches.isEmpty());
    for (const QString& name : shaderCaches)
        EXPECT_EQ(modeOf(cache.filePath(name)), 0700) << name.toStdString();
}

// Killed with SIGKILL in the middle of edits, once Qiro has written them on
// its own (no quit, no wait in the window): the next start has every task
// shown as added and the completion shown as done (still within its short
// hold when killed), opens on Today with its day plan, and does not crash.
TEST_F(Journeys, KilledInTheMiddleOfEditsLosesNothingShownAsSaved) {
    start();
    leaveStartPage();
    const QDate typedFrom = QDate::currentDate();
    addTasks({QStringLiteral("Meeting today 4pm for 30 min #Work"), QStringLiteral("Write the report #Work")});
    openPage(QStringLiteral("Today"));
    // The block at the time typed, named whole: a dateless meeting would sit at 9:00 AM.
    const QString meeting = blockName(QStringLiteral("Meeting"), QTime(16, 0), QTime(16, 30));
    find(notRow(meeting), QStringLiteral("the meeting's block at 4:00 PM"));
    openProject(QStringLiteral("Work"));
    addTasks({QStringLiteral("Check the figures tomorrow"), QStringLiteral("Send the summary p1")});
    // Shown: the rows and the completed box; no wait for the file.
    row(QStringLiteral("Send the summary"));
    click(find(kButton, QStringLiteral("Complete Write the report")));
    find(kButton, QStringLiteral("Undo completion of Write the report"));
    // Qiro writes on its own, a moment after each change and without holding
    // the window: the adds reach the store and the tick its journal. (The
    // kill waits for that moment: on a busy disk it may be long.)
    waitForStore([](const StoreFile& s) {
        const QStringList titles = s.taskTitles();
        return titles.contains(QStringLiteral("Send the summary")) && titles.contains(QStringLiteral("Check the figures"));
    }, QStringLiteral("the tasks shown as added, written"));
    const QString journal = run().storeFolder() + QStringLiteral("/store.pending-completions.json");
    waitForStore([&](const StoreFile&) {
        QFile file(journal);
        // Or, on a machine slow enough, already past its hold and stored.
        return (file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).array().size() == 1)
               || taskCompleted(QStringLiteral("Write the report"));
    }, QStringLiteral("the tick shown, in the journal of pending completions"));
    // And a line being typed, not yet added.
    click(kButton, QStringLiteral("Add task"));
    typeIntoFocusedField(QStringLiteral("Call the prin"));
    run().kill();
    ASSERT_TRUE(run().crashed());

    start();
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    find(notRow(meeting), QStringLiteral("the meeting's block at 4:00 PM after the kill"));
    const QDate typedUntil = QDate::currentDate();
    const QStringList after = store().taskTitles();
    for (const QString& title : {QStringLiteral("Meeting"), QStringLiteral("Write the report"),
                                 QStringLiteral("Check the figures"), QStringLiteral("Send the summary")})
        EXPECT_TRUE(after.contains(title)) << title.toStdString() << " was shown as added and is lost";
    // And as typed, field by field.
    const auto meetingOn = [](QDate day) {
        TaskFields f = filed("Work");
        f.dueDay = day;
        f.dueTime = QTime(16, 0);
        f.blocks << TaskFields::block(day, QTime(16, 0), QTime(16, 30));
        return f.text();
    };
    const auto figuresOn = [](QDate day) {
        TaskFields f = filed("Work");
        f.dueDay = day.addDays(1);
        return f.text();
    };
    const StoreFile file = store();
    const QString storedMeeting = TaskFields::stored(file, QStringLiteral("Meeting")).value_or(TaskFields()).text();
    if (storedMeeting != meetingOn(typedUntil)) {
        EXPECT_EQ(storedMeeting, meetingOn(typedFrom));
    }
    const QString storedFigures =
        TaskFields::stored(file, QStringLiteral("Check the figures")).value_or(TaskFields()).text();
    if (storedFigures != figuresOn(typedUntil)) {
        EXPECT_EQ(storedFigures, figuresOn(typedFrom));
    }
    EXPECT_EQ(TaskFields::stored(file, QStringLiteral("Send the summary")).value_or(TaskFields()).text(),
              [] {
                  TaskFields f = filed("Work");
                  f.priority = 1;
                  return f.text();
              }());
    waitForStore([&](const StoreFile&) { return taskCompleted(QStringLiteral("Write the report")); },
                 QStringLiteral("the completion shown before the kill"));
    openProject(QStringLiteral("Work"));
    row(QStringLiteral("Send the summary"));
    expectAlive(QStringLiteral("the pages after the kill"));
    shoot(QStringLiteral("after-kill"));

    // Killed once more, on the project page, right after an edit.
    addTasks({QStringLiteral("File the receipts")});
    row(QStringLiteral("File the receipts"));
    waitForStore([](const StoreFile& s) { return s.taskTitles().contains(QStringLiteral("File the receipts")); },
                 QStringLiteral("the task added, written"));
    run().kill();
    start();
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    EXPECT_TRUE(store().taskTitles().contains(QStringLiteral("File the receipts")));
    openProject(QStringLiteral("Work"));
    row(QStringLiteral("File the receipts"));
    expectAlive(QStringLiteral("after the second kill"));
    quit();
}

}  // namespace
}  // namespace qiro::e2e
