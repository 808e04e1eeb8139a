// Finding and changing tasks as a person does, through the real program
// (see JourneysTest.cpp for the desktop it runs on): search and a saved
// filter, a task edited in the side pane, a repeating task completed, a row
// dragged onto a project in the sidebar, and a backup restored from the main
// menu. Each checks what it caused in the store file and on screen, and
// fails on a QML fault in Qiro's log.

#include "JourneyFixture.h"
#include "TaskFields.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace qiro::e2e::edits {
namespace {

const QString kButton = QStringLiteral("push button");
// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC, the store's epoch.
constexpr qint64 kStoreEpoch = 978307200;

QSet<QString> setOf(const QStringList& titles) {
    return QSet<QString>(titles.cbegin(), titles.cend());
}

QString listed(QStringList titles) {
    titles.sort();
    return u'[' + titles.join(QStringLiteral(", ")) + u']';
}

// The store's day number of a date: days from 2001-01-01.
qint64 dayNumber(QDate date) {
    return QDate(2001, 1, 1).daysTo(date);
}

// A local time as the store keeps it: seconds from its epoch.
qint64 storeSeconds(const QDateTime& time) {
    return time.toSecsSinceEpoch() - kStoreEpoch;
}

class EditJourneys : public JourneyFixture {
protected:
    // Qiro's clock at that time of the real today, from its start on.
    void clockAt(QTime time) {
        const QDateTime now = QDateTime::currentDateTime();
        m_today = now.date();
        m_shift = now.msecsTo(QDateTime(m_today, time));
        shiftClock(double(m_shift) / 1000.0);
    }
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    // What Qiro's clock reads now.
    QDateTime qiroNow() const { return QDateTime::currentDateTime().addMSecs(m_shift); }

    // A sidebar row below one of its section headings ("PROJECTS", "FILTERS").
    Element sidebarEntry(const QString& heading, const QString& name) {
        const Element section = find(QStringLiteral("heading"), heading);
        return find([&](const Element& e) {
            return e.role == kButton && e.name == name && e.extents.top() > section.extents.top()
                   && e.extents.right() < section.extents.left() + 260;
        }, QStringLiteral("%1 under %2 in the sidebar").arg(name, heading));
    }
    void openProject(const QString& name) {
        click(sidebarEntry(QStringLiteral("PROJECTS"), name));
        find(QStringLiteral("heading"), name);
    }

    // The rows on screen, by title, of the tasks the store holds.
    QSet<QString> shownRows() {
        const QStringList titles = store().taskTitles();
        QSet<QString> shown;
        for (const Element& e : run().elements()) {
            if (e.role != QLatin1String("list item"))
                continue;
            for (const QString& title : titles)
                if (e.name.startsWith(title + u'.'))
                    shown.insert(title);
        }
        return shown;
    }
    // Waits until the page shows exactly these tasks' rows.
    void expectRows(const QStringList& titles, const QString& where) {
        const QSet<QString> wanted = setOf(titles);
        QSet<QString> last;
        const auto exactly = [&](const Element&) { return (last = shownRows()) == wanted; };
        if (!run().waitFor(exactly, 15000))
            fail(QStringLiteral("%1 shows the rows %2, not %3").arg(where, listed(last.values()), listed(titles)));
    }

    // The rows of a query; an unreadable file fails the journey.
    QList<QVariantList> query(const QString& sql, const QVariantList& arguments = {}) {
        const StoreFile file = store();
        const std::optional<QList<QVariantList>> rows = file.rows(sql, arguments);
        if (!rows)
            fail(QStringLiteral("the store file cannot be read: ") + file.problem());
        return *rows;
    }
    // One column of the task of that title; there must be exactly one.
    QVariant taskField(const QString& title, const QString& column) {
        const QList<QVariantList> rows = query(QStringLiteral("SELECT %1 FROM task WHERE content = ?").arg(column), {title});
        if (rows.size() != 1)
            fail(QStringLiteral("%1 tasks \"%2\" in the store file").arg(rows.size()).arg(title));
        return rows.constFirst().value(0);
    }
    QByteArray taskId(const QString& title) { return taskField(title, QStringLiteral("id")).toByteArray(); }
    QByteArray inboxId() {
        const QList<QVariantList> rows = query(QStringLiteral("SELECT id FROM project WHERE is_inbox = 1"));
        if (rows.size() != 1)
            fail(QStringLiteral("%1 inboxes in the store file").arg(rows.size()));
        return rows.constFirst().value(0).toByteArray();
    }
    QByteArray projectId(const QString& name) {
        const QList<QVariantList> rows = query(QStringLiteral("SELECT id FROM project WHERE name = ?"), {name});
        if (rows.size() != 1)
            fail(QStringLiteral("%1 projects \"%2\" in the store file").arg(rows.size()).arg(name));
        return rows.constFirst().value(0).toByteArray();
    }
    bool taskCount(const QString& title, int count) {
        return store().value(QStringLiteral("SELECT count(*) FROM task WHERE content = ?"), {title}).toInt() == count;
    }

    // The view preferences file beside the store, as a JSON object.
    QJsonObject viewPreferences() {
        QFile file(run().storeFolder() + QStringLiteral("/store.views.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The search page's results, top to bottom: the buttons under its count
    // line, level with it.
    QStringList searchResults(QString* countLine = nullptr) {
        static const QRegularExpression countText(QStringLiteral("^\\d+ results?$"));
        const QList<Element> all = run().elements();
        const auto count = std::find_if(all.cbegin(), all.cend(), [](const Element& e) {
            return e.role != kButton && countText.match(e.name).hasMatch();
        });
        if (countLine)
            *countLine = count == all.cend() ? QString() : count->name;
        if (count == all.cend())
            return {};
        QList<Element> rows;
        for (const Element& e : all) {
            if (e.role == kButton && std::abs(e.extents.left() - count->extents.left()) <= 2
                && e.extents.top() >= count->extents.bottom() && e.name != QLatin1String("Search completed tasks"))
                rows << e;
        }
        std::sort(rows.begin(), rows.end(),
                  [](const Element& a, const Element& b) { return a.extents.top() < b.extents.top(); });
        QStringList names;
        for (const Element& e : rows)
            names << e.name;
        return names;
    }
    // Waits for the count line and the results, in their order.
    void expectResults(const QString& countLine, const QStringList& titles, const QString& query) {
        QString seenCount;
        QStringList seen;
        const auto exactly = [&](const Element&) {
            seen = searchResults(&seenCount);
            return seenCount == countLine && seen == titles;
        };
        if (!run().waitFor(exactly, 15000))
            fail(QStringLiteral("searching \"%1\" shows \"%2\" and %3, not \"%4\" and %5")
                     .arg(query, seenCount, u'[' + seen.join(QStringLiteral(", ")) + u']', countLine,
                          u'[' + titles.join(QStringLiteral(", ")) + u']'));
    }

private:
    QDate m_today;
    qint64 m_shift = 0;
};

// A word typed on the search page finds the open tasks whose title or notes
// hold it, title matches first, and nothing else; "Search completed tasks"
// adds the completed one; a second word narrows the list to one; Return
// opens that task in the pane while the search page stays.
TEST_F(EditJourneys, SearchFindsTasksByTheWordsOfTheirTitlesAndNotes) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Buy lamp oil"), QStringLiteral("Fix the porch light"),
              QStringLiteral("Order the garden hose"), QStringLiteral("Return the lamp"),
              QStringLiteral("Plant the bulbs")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 5; }, QStringLiteral("five tasks"));

    // Notes for the porch light, in its pane.
    writeNotes(QStringLiteral("Fix the porch light"), QStringLiteral("The lamp bracket is loose"));

    // A completed one, which a search leaves out until asked.
    click(kButton, QStringLiteral("Complete Return the lamp"));
    waitForStore([&](const StoreFile&) {
        return !taskField(QStringLiteral("Return the lamp"), QStringLiteral("completed_at")).isNull();
    }, QStringLiteral("Return the lamp completed"));

    key("f", {"Control_L"});
    find(QStringLiteral("heading"), QStringLiteral("Search"));
    // Typed in capitals: the notes' "lamp" is found all the same.
    typeIntoFocusedField(QStringLiteral("LAMP"));
    expectResults(QStringLiteral("2 results"), {QStringLiteral("Buy lamp oil"), QStringLiteral("Fix the porch light")},
                  QStringLiteral("LAMP"));
    shoot(QStringLiteral("lamp"));

    click(kButton, QStringLiteral("Search completed tasks"));
    expectResults(QStringLiteral("3 results"),
                  {QStringLiteral("Buy lamp oil"), QStringLiteral("Fix the porch light"), QStringLiteral("Return the lamp")},
                  QStringLiteral("LAMP, completed included"));
    shoot(QStringLiteral("lamp-completed"));

    // One more word: only the task holding both, open ones only again.
    desktop().type(QStringLiteral(" oil"));
    expectResults(QStringLiteral("1 result"), {QStringLiteral("Buy lamp oil")}, QStringLiteral("LAMP oil"));
    key("Return");
    find(QStringLiteral("panel"), QStringLiteral("Task: Buy lamp oil"));
    find(QStringLiteral("heading"), QStringLiteral("Search"));
    expectAlive(QStringLiteral("search"));
    shoot(QStringLiteral("opened"));
    // Searching changes nothing.
    EXPECT_EQ(setOf(store().openTaskTitles()),
              (QSet<QString>{QStringLiteral("Buy lamp oil"), QStringLiteral("Fix the porch light"),
                             QStringLiteral("Order the garden hose"), QStringLiteral("Plant the bulbs")}));
    quit();
}

// Priority 1 and the label "home" chosen in the Inbox's filters panel and
// saved as a filter: the filter is stored with the Inbox as its project, P1
// as its priority and "home" as its label, its page opens at once with
// exactly the Inbox's P1 tasks labelled home, and after a restart the
// sidebar's filter shows the same tasks, a P1 task of another project with
// that label never among them.
TEST_F(EditJourneys, AFilterSavedFromThePanelKeepsItsChoicesAcrossARestart) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Call the plumber p1 @home"), QStringLiteral("Pay the water bill p1"),
              QStringLiteral("Fix the tap p1 @home"), QStringLiteral("Sort the receipts p3 @home"),
              QStringLiteral("Book the dentist"), QStringLiteral("Plan the offsite p1 @home #Work")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 6; }, QStringLiteral("six tasks"));
    const QStringList inboxTitles{QStringLiteral("Call the plumber"), QStringLiteral("Pay the water bill"),
                                  QStringLiteral("Fix the tap"), QStringLiteral("Sort the receipts"),
                                  QStringLiteral("Book the dentist")};
    const QStringList urgent{QStringLiteral("Call the plumber"), QStringLiteral("Fix the tap")};
    expectRows(inboxTitles, QStringLiteral("the Inbox"));

    click(kButton, QStringLiteral("Filters"));
    click(find(kButton, QStringLiteral("Priority 1")));
    expectRows({QStringLiteral("Call the plumber"), QStringLiteral("Pay the water bill"), QStringLiteral("Fix the tap")},
               QStringLiteral("the Inbox filtered to P1"));
    click(find(nameStartsWith(kButton, QStringLiteral("Label: ")), QStringLiteral("the panel's Label")));
    click(find(kButton, QStringLiteral("home")));
    expectRows(urgent, QStringLiteral("the Inbox filtered to P1 and home"));
    click(find(nameStartsWith(kButton, QStringLiteral("Back to ")), QStringLiteral("the chooser's way back")));
    click(kButton, QStringLiteral("Save as filter"));
    typeIntoFocusedField(QStringLiteral("Urgent at home"));
    shoot(QStringLiteral("naming"));
    key("Return");
    waitGone(named(QStringLiteral("dialog"), QStringLiteral("Page filters")), QStringLiteral("the filters panel"));
    find(QStringLiteral("heading"), QStringLiteral("Urgent at home"));
    expectRows(urgent, QStringLiteral("the new filter's page"));
    shoot(QStringLiteral("filter-page"));

    // Stored with what the panel chose and the page it was saved from.
    QJsonArray filters;
    waitForStore([&](const StoreFile&) {
        return (filters = viewPreferences().value(QLatin1String("filters")).toArray()).size() == 1;
    }, QStringLiteral("one saved filter in the view preferences"));
    const QJsonObject filter = filters.at(0).toObject();
    EXPECT_EQ(filter.value(QLatin1String("name")).toString(), QStringLiteral("Urgent at home"));
    EXPECT_FALSE(filter.value(QLatin1String("isFavorite")).toBool());
    const QJsonObject options = filter.value(QLatin1String("options")).toObject();
    EXPECT_EQ(options.value(QLatin1String("priorities")).toArray(), QJsonArray{1});
    EXPECT_EQ(options.value(QLatin1String("labels")).toArray(), QJsonArray{QStringLiteral("home")});
    const QString inbox = QUuid::fromRfc4122(inboxId()).toString(QUuid::WithoutBraces);
    const QJsonArray projects = options.value(QLatin1String("projects")).toArray();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects.at(0).toString().toLower(), inbox.toLower());
    EXPECT_EQ(options.value(QLatin1String("date")).toString(), QStringLiteral("All"));
    EXPECT_EQ(options.value(QLatin1String("layout")).toString(), QStringLiteral("list"));
    EXPECT_FALSE(options.value(QLatin1String("completed")).toBool());

    quitAndRestart();
    click(sidebarEntry(QStringLiteral("FILTERS"), QStringLiteral("Urgent at home")));
    find(QStringLiteral("heading"), QStringLiteral("Urgent at home"));
    expectRows(urgent, QStringLiteral("the saved filter after a restart"));
    expectAlive(QStringLiteral("the saved filter"));
    quit();
}

// A task with a block on today's day plan, edited field by field in its
// side pane, each edit seen in the store file as it is made: a new title
// (taken back with Ctrl+Z and brought again with Ctrl+Shift+Z), notes, a date
// typed into the field line (tomorrow at 4 PM of Qiro's own day, which takes
// the block along to tomorrow at its own time), a subtask added from the
// pane's More menu (stored under the task, in its project) and a note in the
// message box (stored as the owner's comment on the task, with no answer).
// After a restart the pane shows all of it again.
TEST_F(EditJourneys, ATaskEditedInThePaneKeepsEachFieldAcrossARestart) {
    clockAt(QTime(10, 0));
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Draft the newsletter today 2pm for 1h"), QStringLiteral("Water the ferns")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));
    const QByteArray id = taskId(QStringLiteral("Draft the newsletter"));
    const auto field = [&](const QString& column) {
        const QList<QVariantList> rows = query(QStringLiteral("SELECT %1 FROM task WHERE id = ?").arg(column), {id});
        return rows.size() == 1 ? rows.constFirst().value(0) : QVariant();
    };

    click(row(QStringLiteral("Draft the newsletter")));
    find(QStringLiteral("panel"), QStringLiteral("Task: Draft the newsletter"));

    // The title.
    click(findSettled(named(QStringLiteral("text"), QStringLiteral("Task name")), QStringLiteral("the pane's title")));
    key("a", {"Control_L"});
    typeIntoFocusedField(QStringLiteral("Draft the spring newsletter\n"));
    waitForStore([&](const StoreFile&) { return field(QStringLiteral("content")) == QStringLiteral("Draft the spring newsletter"); },
                 QStringLiteral("the new title"));
    find(QStringLiteral("panel"), QStringLiteral("Task: Draft the spring newsletter"));
    shoot(QStringLiteral("title"));
    // Taken back and brought again with the keys, in the file and the pane.
    key("z", {"Control_L"});
    waitForStore([&](const StoreFile&) { return field(QStringLiteral("content")) == QStringLiteral("Draft the newsletter"); },
                 QStringLiteral("the old title after Ctrl+Z"));
    find(QStringLiteral("panel"), QStringLiteral("Task: Draft the newsletter"));
    key("z", {"Control_L", "Shift_L"});
    waitForStore([&](const StoreFile&) { return field(QStringLiteral("content")) == QStringLiteral("Draft the spring newsletter"); },
                 QStringLiteral("the new title after Ctrl+Shift+Z"));
    find(QStringLiteral("panel"), QStringLiteral("Task: Draft the spring newsletter"));

    // The date, typed over the field line's day and time (its length and
    // the reminder kept).
    click(find(kButton, QStringLiteral("Edit the fields")));
    find([](const Element& e) { return e.role == QLatin1String("text") && e.is(Element::focused); },
         QStringLiteral("the field line with the keyboard"));
    key("a", {"Control_L"});
    desktop().type(QStringLiteral("tomorrow 4pm 1h remind 30m before\n"));
    const QDateTime dueAt(today().addDays(1), QTime(16, 0));
    waitForStore([&](const StoreFile&) { return field(QStringLiteral("due_at")).toLongLong() == storeSeconds(dueAt); },
                 QStringLiteral("the task due tomorrow at 4 PM"));
    EXPECT_TRUE(field(QStringLiteral("due_day")).isNull());
    EXPECT_EQ(field(QStringLiteral("due_recurring")).toInt(), 0);
    // Its block went along to the new day, at its own time.
    const QStringList movedBlock{TaskFields::block(today().addDays(1), QTime(14, 0), QTime(15, 0))};
    EXPECT_EQ(TaskFields::stored(store(), QStringLiteral("Draft the spring newsletter")).value_or(TaskFields()).blocks,
              movedBlock);
    shoot(QStringLiteral("date"));

    // Notes.
    click(findSettled(named(QStringLiteral("text"), QStringLiteral("Description")), QStringLiteral("the description")));
    typeIntoFocusedField(QStringLiteral("Ask Sam for the photos"));
    waitForStore([&](const StoreFile&) { return field(QStringLiteral("description")) == QStringLiteral("Ask Sam for the photos"); },
                 QStringLiteral("the notes"));

    // A subtask, from the pane's More menu.
    click(findSettled(named(kButton, QStringLiteral("More")), QStringLiteral("the pane's More")));
    click(find(kButton, QStringLiteral("Add subtask")));
    typeIntoFocusedField(QStringLiteral("Pick the photos\n"));
    waitForStore([&](const StoreFile&) { return taskCount(QStringLiteral("Pick the photos"), 1); },
                 QStringLiteral("the subtask"));
    EXPECT_EQ(taskField(QStringLiteral("Pick the photos"), QStringLiteral("parent_id")).toByteArray(), id);
    EXPECT_EQ(taskField(QStringLiteral("Pick the photos"), QStringLiteral("project_id")).toByteArray(), inboxId());
    find(QStringLiteral("list item"), QStringLiteral("Pick the photos"));
    shoot(QStringLiteral("subtask"));

    // A note in the message box: the owner's comment on the task, left unanswered.
    click(find(QStringLiteral("text"), QStringLiteral("Message Kiv about this task")));
    typeIntoFocusedField(QStringLiteral("The printer quoted forty pounds\n"));
    const QString comments = QStringLiteral("SELECT body, author FROM comment WHERE task_id = ? ORDER BY pos");
    waitForStore([&](const StoreFile&) { return query(comments, {id}).size() == 1; }, QStringLiteral("the comment"));
    const auto expectComment = [&] {
        const QList<QVariantList> stored = query(comments, {id});
        ASSERT_EQ(stored.size(), 1) << "the note is answered";
        EXPECT_EQ(stored.at(0).at(0).toString(), QStringLiteral("The printer quoted forty pounds"));
        EXPECT_EQ(stored.at(0).at(1).toString(), QStringLiteral("user"));
    };
    expectComment();
    shoot(QStringLiteral("comment"));
    expectAlive(QStringLiteral("the pane's edits"));

    quitAndRestart();
    openPage(QStringLiteral("Inbox"));
    click(row(QStringLiteral("Draft the spring newsletter")));
    find(QStringLiteral("panel"), QStringLiteral("Task: Draft the spring newsletter"));
    // What the pane shows of each: the date chip, the notes, the subtask's
    // row and the comment in the record.
    // (Its time may be set with a narrow space before AM/PM.)
    find([](const Element& e) {
        return e.role == kButton && e.name == QLatin1String("Date")
               && QString(e.description).replace(QChar(0x202F), u' ') == QLatin1String("Tomorrow 4:00 PM");
    }, QStringLiteral("the date chip saying Tomorrow 4:00 PM"));
    const Element notes = find(QStringLiteral("text"), QStringLiteral("Description"));
    EXPECT_EQ(run().accessibility().text(notes), QStringLiteral("Ask Sam for the photos"));
    find(QStringLiteral("list item"), QStringLiteral("Pick the photos"));
    find(QStringLiteral("label"), QStringLiteral("The printer quoted forty pounds"));
    shoot(QStringLiteral("after-restart"));
    EXPECT_EQ(field(QStringLiteral("content")).toString(), QStringLiteral("Draft the spring newsletter"));
    EXPECT_EQ(field(QStringLiteral("description")).toString(), QStringLiteral("Ask Sam for the photos"));
    EXPECT_EQ(field(QStringLiteral("due_at")).toLongLong(), storeSeconds(dueAt));
    EXPECT_EQ(TaskFields::stored(store(), QStringLiteral("Draft the spring newsletter")).value_or(TaskFields()).blocks,
              movedBlock);
    EXPECT_EQ(taskField(QStringLiteral("Pick the photos"), QStringLiteral("parent_id")).toByteArray(), id);
    expectComment();
    quit();
}

// Repeating tasks completed with their box at 8 AM: each stays open and
// moves to the next day its rule gives from that day (every day: tomorrow;
// every monday 9am: a week after its Monday; every 3 days: in three days;
// every last day: the next month's last day; every weekday: the next
// weekday, Monday after a Friday),
// keeping its words, and the completion is recorded with the task's title,
// project and moment. A task that does not repeat is simply completed.
TEST_F(EditJourneys, ACompletedRepeatingTaskMovesToItsNextOccurrence) {
    clockAt(QTime(8, 0));
    start();
    leaveStartPage();
    struct Repeating {
        const char* line;
        const char* title;
        const char* words;
        QDateTime first;  // a date alone for a rule without a time
        QDateTime next;
        bool timed;
    };
    const QDate monday = today().addDays((8 - today().dayOfWeek()) % 7);
    const auto lastDayOf = [](QDate day) { return QDate(day.year(), day.month(), day.daysInMonth()); };
    const QDate monthEnd = lastDayOf(today());
    // Today when it is a weekday, else the Monday after; then the next weekday.
    const QDate workday = today().dayOfWeek() <= 5 ? today() : monday;
    const QList<Repeating> cases{
        {"Stretch every day", "Stretch", "every day", QDateTime(today(), QTime()), QDateTime(today().addDays(1), QTime()),
         false},
        {"Team sync every monday 9am", "Team sync", "every monday 9am", QDateTime(monday, QTime(9, 0)),
         QDateTime(monday.addDays(7), QTime(9, 0)), true},
        {"Water the ferns every 3 days", "Water the ferns", "every 3 days", QDateTime(today(), QTime()),
         QDateTime(today().addDays(3), QTime()), false},
        {"Pay the rent every last day", "Pay the rent", "every last day", QDateTime(monthEnd, QTime()),
         QDateTime(lastDayOf(monthEnd.addDays(1)), QTime()), false},
        {"Check the post every weekday", "Check the post", "every weekday", QDateTime(workday, QTime()),
         QDateTime(workday.addDays(workday.dayOfWeek() == 5 ? 3 : 1), QTime()), false},
    };
    QStringList lines;
    for (const Repeating& c : cases)
        lines << QString::fromLatin1(c.line);
    addTasks(lines + QStringList{QStringLiteral("Buy milk today")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 6; }, QStringLiteral("six tasks"));

    // The stored due of a case, as the store keeps a day or a moment.
    const auto due = [&](const Repeating& c) -> QString {
        const QString title = QString::fromLatin1(c.title);
        const QVariant day = taskField(title, QStringLiteral("due_day"));
        const QVariant at = taskField(title, QStringLiteral("due_at"));
        if (c.timed)
            return day.isNull() && !at.isNull() ? QDateTime::fromSecsSinceEpoch(at.toLongLong() + kStoreEpoch).toString(Qt::ISODate)
                                                : QStringLiteral("not a moment");
        return at.isNull() && !day.isNull() ? QDate(2001, 1, 1).addDays(day.toLongLong()).toString(Qt::ISODate)
                                            : QStringLiteral("not a day");
    };
    const auto expected = [](const QDateTime& when, bool timed) {
        return timed ? when.toString(Qt::ISODate) : when.date().toString(Qt::ISODate);
    };
    for (const Repeating& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(due(c), expected(c.first, c.timed));
        EXPECT_EQ(taskField(QString::fromLatin1(c.title), QStringLiteral("due_recurring")).toInt(), 1);
    }

    for (const Repeating& c : cases) {
        SCOPED_TRACE(c.line);
        const QString title = QString::fromLatin1(c.title);
        const QByteArray id = taskId(title);
        const QString before = row(title).name;
        const QDateTime clicked = qiroNow();
        click(kButton, QStringLiteral("Complete ") + title);
        waitForStore([&](const StoreFile&) {
            return query(QStringLiteral("SELECT count(*) FROM completion WHERE task_id = ?"), {id}).value(0).value(0).toInt() == 1;
        }, QStringLiteral("the completion of ") + title);
        // Moved on, still open, its words kept.
        waitForStore([&](const StoreFile&) { return due(c) == expected(c.next, c.timed); },
                     QStringLiteral("%1 due %2").arg(title, expected(c.next, c.timed)));
        EXPECT_TRUE(taskField(title, QStringLiteral("completed_at")).isNull());
        EXPECT_EQ(taskField(title, QStringLiteral("status")).toString(), QStringLiteral("open"));
        EXPECT_EQ(taskField(title, QStringLiteral("due_string")).toString(), QString::fromLatin1(c.words));
        EXPECT_EQ(taskField(title, QStringLiteral("due_recurring")).toInt(), 1);
        const QList<QVariantList> record = query(
            QStringLiteral("SELECT content, project_id, at FROM completion WHERE task_id = ?"), {id});
        ASSERT_EQ(record.size(), 1);
        EXPECT_EQ(record.at(0).at(0).toString(), title);
        EXPECT_EQ(record.at(0).at(1).toByteArray(), inboxId());
        const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(record.at(0).at(2).toDouble()) + kStoreEpoch);
        EXPECT_GE(at, clicked.addSecs(-1)) << at.toString(Qt::ISODate).toStdString();
        EXPECT_LE(at, qiroNow()) << at.toString(Qt::ISODate).toStdString();
        // Its row is still there, with its new day.
        find([&](const Element& e) {
            return e.role == QLatin1String("list item") && e.name.startsWith(title + u'.') && e.name != before;
        }, QStringLiteral("the row of ") + title + QStringLiteral(" with its new day"));
    }
    EXPECT_TRUE(row(QStringLiteral("Stretch")).name.endsWith(QStringLiteral(" \u00B7 Tomorrow")))
        << row(QStringLiteral("Stretch")).name.toStdString();
    shoot(QStringLiteral("moved-on"));

    click(kButton, QStringLiteral("Complete Buy milk"));
    waitForStore([&](const StoreFile&) { return !taskField(QStringLiteral("Buy milk"), QStringLiteral("completed_at")).isNull(); },
                 QStringLiteral("Buy milk completed"));
    rowGone(QStringLiteral("Buy milk"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM completion")).value(0).value(0).toInt(), 6);
    EXPECT_EQ(setOf(store().openTaskTitles()),
              (QSet<QString>{QStringLiteral("Stretch"), QStringLiteral("Team sync"), QStringLiteral("Water the ferns"),
                             QStringLiteral("Pay the rent"), QStringLiteral("Check the post")}));
    expectAlive(QStringLiteral("the completions"));
    quit();
}

// A row of the Inbox dragged with the real pointer onto a project in the
// sidebar: the task moves into that project (the toast says so, its row
// leaves the Inbox), the toast's Undo brings it back to the Inbox; dragged
// onto another project it stays there after a restart.
TEST_F(EditJourneys, ARowDraggedOntoASidebarProjectMovesThereAndUndoBringsItBack) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Sort the mail #Home"), QStringLiteral("Plan the sprint #Work"),
              QStringLiteral("Fix the gate"), QStringLiteral("Call the roofer")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 4; }, QStringLiteral("four tasks"));
    const QByteArray inbox = inboxId();
    const QByteArray home = projectId(QStringLiteral("Home"));
    const QByteArray work = projectId(QStringLiteral("Work"));
    const auto projectOf = [&](const QString& title) { return taskField(title, QStringLiteral("project_id")).toByteArray(); };
    expectRows({QStringLiteral("Fix the gate"), QStringLiteral("Call the roofer")}, QStringLiteral("the Inbox"));

    // Pressed on the row, moved in steps (a hand, not a jump) onto the
    // project's row, held there a moment, let go.
    const auto dragOnto = [&](const QString& title, const QString& project) {
        const Element from = row(title);
        const Element to = sidebarEntry(QStringLiteral("PROJECTS"), project);
        const QPoint start(from.extents.left() + from.extents.width() / 2, from.extents.center().y());
        pressAndDragTo(start, to.middle());
        shoot(QStringLiteral("over-") + project);
        desktop().release(to.middle());
    };

    dragOnto(QStringLiteral("Fix the gate"), QStringLiteral("Home"));
    waitForStore([&](const StoreFile&) { return projectOf(QStringLiteral("Fix the gate")) == home; },
                 QStringLiteral("Fix the gate in Home"));
    EXPECT_TRUE(taskField(QStringLiteral("Fix the gate"), QStringLiteral("section_id")).isNull());
    EXPECT_EQ(projectOf(QStringLiteral("Call the roofer")), inbox);
    findStarting(QStringLiteral("Moved to Home"));
    expectRows({QStringLiteral("Call the roofer")}, QStringLiteral("the Inbox after the drop"));
    shoot(QStringLiteral("dropped"));
    click(findSettled(named(kButton, QStringLiteral("Undo")), QStringLiteral("the toast's Undo")));
    waitForStore([&](const StoreFile&) { return projectOf(QStringLiteral("Fix the gate")) == inbox; },
                 QStringLiteral("Fix the gate back in the Inbox after Undo"));
    expectRows({QStringLiteral("Fix the gate"), QStringLiteral("Call the roofer")}, QStringLiteral("the Inbox after Undo"));

    dragOnto(QStringLiteral("Fix the gate"), QStringLiteral("Work"));
    waitForStore([&](const StoreFile&) { return projectOf(QStringLiteral("Fix the gate")) == work; },
                 QStringLiteral("Fix the gate in Work"));
    expectRows({QStringLiteral("Call the roofer")}, QStringLiteral("the Inbox after the second drop"));
    expectAlive(QStringLiteral("the drops"));

    quitAndRestart();
    EXPECT_EQ(projectOf(QStringLiteral("Fix the gate")), work);
    EXPECT_EQ(projectOf(QStringLiteral("Sort the mail")), home);
    openProject(QStringLiteral("Work"));
    expectRows({QStringLiteral("Plan the sprint"), QStringLiteral("Fix the gate")}, QStringLiteral("the Work project"));
    quit();
}

// The first save of a new store leaves a backup of it, and deleting two
// tasks at once another first. Those two tasks are then restored from that
// backup through the main menu: copies in a project of their own, every
// field kept (a section, notes, a label, a priority, a time, a repeat, a
// reminder), beside the data as it is (nothing of it changed), after a backup
// of that data. All of it is there after a restart.
TEST_F(EditJourneys, ABackupRestoredFromTheMainMenuAddsItsTasksAsCopiesBesideTheData) {
    clockAt(QTime(10, 0));
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Pack the tent tomorrow p1 @gear #Camping")});
    waitForStore([&](const StoreFile&) { return taskCount(QStringLiteral("Pack the tent"), 1); },
                 QStringLiteral("the first task"));
    const QDir backups(run().storeFolder() + QStringLiteral("/store.backups"));
    const auto backupNames = [&] {
        QStringList names = backups.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::Reversed);
        return names;
    };
    const auto backupText = [&](const QString& name) {
        QFile file(backups.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    waitForStore([&](const StoreFile&) { return backupNames().size() == 1; }, QStringLiteral("the first backup"));
    const QString first = backupNames().constFirst();
    ASSERT_TRUE(backupText(first).contains(QLatin1String("Pack the tent")));

    // A task with every kind of field.
    openProject(QStringLiteral("Camping"));
    addSection(QStringLiteral("Kit"));
    addTasks({QStringLiteral("Pack the stove every friday 6pm #Camping /Kit p2 @gear remind 1h before")});
    writeNotes(QStringLiteral("Pack the stove"), QStringLiteral("Bring the spare cartridge"));
    const QStringList restoredTitles{QStringLiteral("Pack the tent"), QStringLiteral("Pack the stove")};
    QList<TaskFields> sources;
    for (const QString& title : restoredTitles)
        sources << TaskFields::stored(store(), title).value_or(TaskFields());
    ASSERT_EQ(sources.at(1).section, QStringLiteral("Kit")) << sources.at(1).text().toStdString();
    ASSERT_EQ(sources.at(1).minutesBefore, QList<int>{60}) << sources.at(1).text().toStdString();

    // Both deleted at once, which backs up first.
    controlClick(row(QStringLiteral("Pack the tent")));
    controlClick(row(QStringLiteral("Pack the stove")));
    find(QString(), QStringLiteral("2 selected"));
    key("Delete");
    click(dialogButton(QStringLiteral("Delete")));
    waitForStore([&](const StoreFile& s) { return s.taskCount() == 0; }, QStringLiteral("both deleted"));
    waitGone(isDialog, QStringLiteral("the delete confirmation"));
    ASSERT_EQ(backupNames().size(), 2) << "no backup before deleting two tasks";
    const QString beforeDeleting = backupNames().constFirst();
    ASSERT_TRUE(backupText(beforeDeleting).contains(QLatin1String("Bring the spare cartridge")));

    openPage(QStringLiteral("Inbox"));
    addTasks({QStringLiteral("Book the campsite"), QStringLiteral("Buy gas canisters #Camping")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two new tasks"));

    // That backup, chosen in the list of backups by its two tasks: the
    // newest, above the first backup's one task.
    click(kButton, QStringLiteral("Main Menu"));
    click(kButton, QStringLiteral("Data"));
    click(kButton, QStringLiteral("Restore Local Backup\u2026"));
    const auto backupRow = [](const QString& tasks) {
        return [tasks](const Element& e) { return e.role == QLatin1String("list item") && e.name.endsWith(tasks); };
    };
    const Element older = find(backupRow(QStringLiteral(", 1 task")), QStringLiteral("the first backup's row"));
    const Element chosen = find(backupRow(QStringLiteral(", 2 tasks")), QStringLiteral("the row of the backup to restore"));
    EXPECT_LT(chosen.extents.top(), older.extents.top()) << "the newest backup comes first";
    shoot(QStringLiteral("backups"));
    click(chosen);
    click(kButton, QStringLiteral("Restore\u2026"));
    const Element question = find(named(QStringLiteral("dialog"), QStringLiteral("Restore backup as copies?")),
                                  QStringLiteral("the restore's question"));
    EXPECT_TRUE(question.description.startsWith(QLatin1String("Add 2 tasks in 1 separate project. ")))
        << question.description.toStdString();
    shoot(QStringLiteral("confirm"));
    click(dialogButton(QStringLiteral("Restore Copies")));
    waitGone(isDialog, QStringLiteral("the restore's question"));

    // The copies: in a project of their own named after the backup's, every field kept.
    waitForStore([&](const StoreFile&) {
        return taskCount(QStringLiteral("Pack the tent"), 1) && taskCount(QStringLiteral("Pack the stove"), 1);
    }, QStringLiteral("the restored copies"));
    const auto expectCopies = [&] {
        for (qsizetype i = 0; i < restoredTitles.size(); ++i) {
            TaskFields copy = sources.at(i);
            copy.project = QStringLiteral("Camping (imported)");
            EXPECT_EQ(TaskFields::stored(store(), restoredTitles.at(i)).value_or(TaskFields()).text(), copy.text());
        }
        EXPECT_EQ(taskField(QStringLiteral("Pack the tent"), QStringLiteral("due_day")).toLongLong(),
                  dayNumber(today().addDays(1)));
        EXPECT_TRUE(taskField(QStringLiteral("Pack the tent"), QStringLiteral("completed_at")).isNull());
    };
    expectCopies();
    // Beside the data, which stays as it was.
    const auto expectDataBeside = [&] {
        EXPECT_EQ(setOf(store().projectNames()),
                  (QSet<QString>{QStringLiteral("Inbox"), QStringLiteral("Camping"), QStringLiteral("Camping (imported)")}))
            << "the backup's Inbox held nothing, so no \"Inbox (imported)\"";
        EXPECT_EQ(setOf(store().openTaskTitles()),
                  (QSet<QString>{QStringLiteral("Book the campsite"), QStringLiteral("Buy gas canisters"),
                                 QStringLiteral("Pack the tent"), QStringLiteral("Pack the stove")}));
        EXPECT_EQ(taskField(QStringLiteral("Book the campsite"), QStringLiteral("project_id")).toByteArray(), inboxId());
        EXPECT_EQ(taskField(QStringLiteral("Buy gas canisters"), QStringLiteral("project_id")).toByteArray(),
                  projectId(QStringLiteral("Camping")));
    };
    expectDataBeside();
    // After a backup of that data, made before the copies came.
    const QStringList after = backupNames();
    ASSERT_EQ(after.size(), 3) << listed(after).toStdString();
    EXPECT_EQ(after.at(1), beforeDeleting);
    EXPECT_EQ(after.at(2), first);
    const QString safety = backupText(after.at(0));
    EXPECT_TRUE(safety.contains(QLatin1String("Book the campsite")) && safety.contains(QLatin1String("Buy gas canisters")))
        << "the backup before the restore holds the data as it was";
    EXPECT_FALSE(safety.contains(QLatin1String("Pack the"))) << "the backup before the restore holds no copy";

    // On screen: the copies' project in the sidebar, with the copies in it.
    openProject(QStringLiteral("Camping (imported)"));
    expectRows(restoredTitles, QStringLiteral("the restored project"));
    shoot(QStringLiteral("restored"));
    expectAlive(QStringLiteral("the restore"));

    quitAndRestart();
    expectDataBeside();
    expectCopies();
    openProject(QStringLiteral("Camping (imported)"));
    expectRows(restoredTitles, QStringLiteral("the restored project after a restart"));
    quit();
}

}  // namespace
}  // namespace qiro::e2e::edits
