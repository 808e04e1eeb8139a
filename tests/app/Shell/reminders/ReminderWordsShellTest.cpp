// What the window says of a reminder is what the store will ring: lines typed
// into the capture palette of the real shell (the tray's Quick Add), then the task opened
// from its row. The palette's first suggestion reads the day Return stores;
// the palette's chip, the pane's chip and the pane's field line name every
// reminder the notifications fire for, the default one included.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/FieldEdits/FieldChoicesModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/ReminderSchedule.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QTest>

#include <gmock/gmock.h>

namespace qiro::test {
namespace {

constexpr int kPatience = 5000;

// A moment as a day from the pinned Friday, 14 March 2025, and a time of day.
struct Moment {
    int days;
    int hour;
    int minute;
};

class ReminderWordsShell : public ShellFixture {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        shell = startReturningShell(QSize(), kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        store = shell->store();
    }

    QQuickItem* shown(const QString& name) const {
        QQuickItem* root = window->contentItem();
        return findVisibleItem(root->parentItem() ? root->parentItem() : root, name);
    }
    QQuickItem* waitFor(const QString& name) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = shown(name)) != nullptr; }, kPatience);
        return found;
    }
    static QPoint centre(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The chip's reminder text inside `container`, "" when it shows none.
    static QString reminderChip(QQuickItem* container) {
        QQuickItem* chip = container ? findVisibleItem(container, QStringLiteral("chipText.reminder")) : nullptr;
        return chip ? chip->property("text").toString() : QString();
    }

    // The tray's Quick Add, then the line typed key by key, as a person does.
    void typeIntoPalette(const QString& line) {
        fakes.tray->chooseQuickAdd();
        QQuickItem* input = waitFor(QStringLiteral("captureInput"));
        ASSERT_NE(input, nullptr) << "Quick Add showed no capture line";
        // Keys go to the line once it holds the focus and the card has come in.
        QQuickItem* overlay = waitFor(QStringLiteral("captureOverlay"));
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return overlay->opacity() == 1 && window->activeFocusItem() &&
                       input->isAncestorOf(window->activeFocusItem());
            },
            kPatience));
        for (const QChar c : line)
            QTest::keyClick(window, c.toLatin1());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell->model()->capture()->palette()->text() == line; }, kPatience))
            << "the line reads " << shell->model()->capture()->palette()->text().toStdString();
    }
    // The highlighted suggestion row's title, as drawn.
    QString highlightedSuggestion() const {
        QQuickItem* panel = shown(QStringLiteral("taskInputChoices"));
        if (!panel)
            return QStringLiteral("(no suggestions)");
        auto* choices = panel->property("choices").value<FieldChoicesModel*>();
        if (!choices || choices->highlighted() < 0)
            return QStringLiteral("(nothing highlighted)");
        QQuickItem* title = test::findItem(panel, QStringLiteral("choiceTitle.") + QString::number(choices->highlighted()));
        return title ? title->property("text").toString() : QStringLiteral("(no row)");
    }
    // Return in the palette; the task it added.
    std::optional<TaskItem> enter(const QString& title) {
        const qsizetype before = store->snapshot().tasks.size();
        QTest::keyClick(window, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return store->snapshot().tasks.size() == before + 1; }, kPatience))
            return std::nullopt;
        for (const TaskItem& task : store->snapshot().tasks)
            if (task.content() == title)
                return task;
        return std::nullopt;
    }
    // When the notifications will fire for the task, in order.
    QList<Instant> firings(const QUuid& taskID) const {
        QList<Instant> out;
        for (const ScheduledReminder& r : store->scheduledReminders(store->now()))
            if (r.task.id() == taskID)
                out << r.date;
        std::sort(out.begin(), out.end());
        return out;
    }
    Instant at(Moment m) const {
        const CivilCalendar& calendar = store->calendar();
        const CivilDate day = calendar.date(calendar.addingDays(calendar.startOfDay(store->now()), m.days));
        return calendar.instant(day, m.hour, m.minute);
    }
    // The Inbox, then a click on the task's title opens it in the pane.
    void openInPane(const QUuid& id) {
        QQuickItem* inbox = waitFor(QStringLiteral("sidebarInbox"));
        ASSERT_NE(inbox, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(inbox));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findTaskRow(window->contentItem(), idText(id))) != nullptr; },
                                    kPatience));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(test::findItem(row, QStringLiteral("rowTitle"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell->model()->sidePane()->openTask() == id; }, kPatience));
        ASSERT_NE(waitFor(QStringLiteral("fieldRestLine")), nullptr);
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    Store* store = nullptr;
};

struct SuggestionCase {
    const char* name;
    const char* line;
    const char* title;    // the task's title once added
    const char* suggestion;  // the highlighted row while the caret ends the reminder
    Moment rings;
};

// A row by the line it types.
void PrintTo(const SuggestionCase& c, std::ostream* out) {
    *out << c.name << ": \"" << c.line << '"';
}

class PaletteSuggestion : public ReminderWordsShell, public ::testing::WithParamInterface<SuggestionCase> {};

TEST_P(PaletteSuggestion, ReadsTheDayReturnStores) {
    const SuggestionCase& c = GetParam();
    store->setDefaultReminder(false, 30);  // only the typed reminder rings
    ASSERT_NO_FATAL_FAILURE(typeIntoPalette(QString::fromLatin1(c.line)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("taskInputChoices")) != nullptr; }, kPatience));
    EXPECT_EQ(highlightedSuggestion().toStdString(), c.suggestion);
    shoot(*shell, QStringLiteral("palette-reminder-") + QString::fromLatin1(c.name));

    const std::optional<TaskItem> task = enter(QString::fromLatin1(c.title));
    ASSERT_TRUE(task) << "Return added no task " << c.title << "; the line reads "
                      << shell->model()->capture()->palette()->text().toStdString();
    EXPECT_THAT(firings(task->id()), ::testing::ElementsAre(at(c.rings)));
}

// Friday 14 March 2025, 09:00 (times read with a narrow space before AM and PM).
INSTANTIATE_TEST_SUITE_P(
    Lines, PaletteSuggestion,
    ::testing::Values(
        SuggestionCase{"NextWeekAtNine", "Water the ferns next week remind at 9am", "Water the ferns",
                       "Monday 9:00\u202FAM", {3, 9, 0}},
        SuggestionCase{"TomorrowAtNoon", "Call the bank tomorrow remind at noon", "Call the bank",
                       "Tomorrow 12:00\u202FPM", {1, 12, 0}},
        SuggestionCase{"DateAtFive", "Send the forms mar 20 remind 5pm", "Send the forms", "Thursday 5:00\u202FPM",
                       {6, 17, 0}},
        SuggestionCase{"ItsOwnDay", "Book a table next week remind tomorrow 6pm", "Book a table",
                       "Tomorrow 6:00\u202FPM", {1, 18, 0}},
        SuggestionCase{"HourBefore", "Stretch tomorrow 3pm remind 1h before", "Stretch", "1 hour before",
                       {1, 14, 0}},
        SuggestionCase{"HalfAnHourInOtherWords", "Stretch again tomorrow 3pm remind 30 min before",
                       "Stretch again", "30 minutes before", {1, 14, 30}},
        SuggestionCase{"QuarterBefore", "Cool down tomorrow 3pm remind 15m before", "Cool down", "15 min before",
                       {1, 14, 45}}),
    [](const ::testing::TestParamInfo<SuggestionCase>& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    const char* line;
    const char* title;
    const char* chip;       // the reminder chip, in the palette and in the pane
    const char* fieldLine;  // the pane's field line when opened
    std::vector<Moment> rings;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name << ": \"" << c.line << '"';
}

class ReminderDisplays : public ReminderWordsShell, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ReminderDisplays, ChipsFieldLineAndStoreAgree) {
    const DisplayCase& c = GetParam();
    ASSERT_EQ(store->snapshot().reminderSettings.minutesBefore, 30) << "a new store reminds 30 minutes before";
    ASSERT_NO_FATAL_FAILURE(typeIntoPalette(QString::fromLatin1(c.line)));
    QQuickItem* captureChips = waitFor(QStringLiteral("captureChips"));
    ASSERT_NE(captureChips, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reminderChip(captureChips) == QString::fromUtf8(c.chip); }, kPatience))
        << "the palette's chip reads " << reminderChip(captureChips).toStdString();

    const std::optional<TaskItem> task = enter(QString::fromLatin1(c.title));
    ASSERT_TRUE(task) << "Return added no task " << c.title;
    QList<Instant> expected;
    for (const Moment& m : c.rings)
        expected << at(m);
    EXPECT_EQ(firings(task->id()), expected);

    ASSERT_NO_FATAL_FAILURE(openInPane(task->id()));
    QQuickItem* rest = shown(QStringLiteral("fieldRestLine"));
    EXPECT_EQ(reminderChip(rest).toStdString(), c.chip) << "the pane's chip";

    // A click on the date chip, once the pane has slid in, opens the field line on the task's words.
    QQuickItem* date = findVisibleItem(rest, QStringLiteral("chip.date"));
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest->mapToScene(QPointF(rest->width(), 0)).x() <= window->width(); },
                                kPatience))
        << "the pane never settled in the window";
    (void)QTest::qWaitFor([&] { return shown(QStringLiteral("captureOverlay")) == nullptr; }, kPatience);
    shoot(*shell, QStringLiteral("pane-reminder-") + QString::fromLatin1(c.name));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(date));
    QQuickItem* field = waitFor(QStringLiteral("fieldLineField"));
    ASSERT_NE(field, nullptr) << "the chips opened no field line";
    auto* editor = field->property("editor").value<QObject*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("text").toString().toStdString(), c.fieldLine);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReminderDisplays,
    ::testing::Values(
        DisplayCase{"OwnAndDefault", "Call mum tomorrow 9am remind 15m before", "Call mum", "8:30\u202FAM, 8:45\u202FAM",
                    "tomorrow 9am remind 30m before remind 15m before", {{1, 8, 30}, {1, 8, 45}}},
        DisplayCase{"DefaultOnly", "Call dad tomorrow 9am", "Call dad", "8:30\u202FAM", "tomorrow 9am remind 30m before",
                    {{1, 8, 30}}},
        DisplayCase{"OwnIsTheDefault", "Pay the rent tomorrow 3pm remind 30m before", "Pay the rent", "2:30\u202FPM",
                    "tomorrow 3pm remind 30m before", {{1, 14, 30}}},
        DisplayCase{"TwoOwn", "Take the pills tomorrow 8pm remind 1h before remind at time", "Take the pills",
                    "7:00\u202FPM, 7:30\u202FPM, 8:00\u202FPM", "tomorrow 8pm remind 30m before remind 1h before remind at time",
                    {{1, 19, 0}, {1, 19, 30}, {1, 20, 0}}},
        DisplayCase{"NoneAtAll", "Walk the dog tomorrow 7am no reminder", "Walk the dog", "", "tomorrow 7am", {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro::test
