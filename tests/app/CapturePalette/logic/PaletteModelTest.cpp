// The palette model: slash words, writes and their re-parse, the
// presentations of the command bar and the capture panel, and the quick add
// on every kind of page (with its note, toast, Undo, landing and retention).

#include "app/support/ModelRig.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Foundation/Text.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/SidePanes.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = Destination::Kind;
using SlashPane = SlashPane;

class PaletteModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        rig.model->capture()->makeCapturePalette();
        palette = rig.model->capture()->palette();
        ASSERT_NE(palette, nullptr);
    }

    // Types a line into the capture panel and presses Return.
    std::optional<TaskItem> capture(const QString& line) {
        rig.model->capture()->presentCapturePanel();
        palette->setText(line);
        return rig.model->capture()->addFromPalette(false);
    }

    QString dayWords(const std::optional<Due>& due) const {
        return due ? rig.store->calendar().date(due->date).isoString() : QStringLiteral("none");
    }

    ModelRig rig;
    CommandPaletteModel* palette = nullptr;
};

// MARK: Slash words

TEST_F(PaletteModelTest, SlashWordsOpenTheirPaneOnlyInTheCommandBar) {
    struct Case {
        const char* text;
        std::optional<SlashPane> pane;
    };
    const Case cases[] = {
        {"/settings", SlashPane::settings},   {"/Settings", SlashPane::settings},
        {"/SETTINGS  ", SlashPane::settings}, {"/settings\t\n", SlashPane::settings},
        {"  /settings", std::nullopt},        {"/settingsx", std::nullopt},
        {"/commands", SlashPane::commands},   {"/Commands", std::nullopt},
        {"/commands ", std::nullopt},         {"/other", std::nullopt},
        {"settings", std::nullopt},           {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        palette->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(palette->slashPane(), c.pane);
        EXPECT_EQ(rig.model->sidePane()->slashPane(), c.pane) << "the model's pane follows";
        EXPECT_EQ(palette->isSettingsCommand(), c.pane == SlashPane::settings);
    }
    // Another slash word closes an open pane.
    palette->setText(QStringLiteral("/commands"));
    palette->setText(QStringLiteral("/nothing"));
    EXPECT_FALSE(rig.model->sidePane()->slashPane());
    // The capture panel never opens one.
    rig.model->capture()->presentCapturePanel();
    palette->setText(QStringLiteral("/settings"));
    EXPECT_FALSE(palette->slashPane());
}

TEST_F(PaletteModelTest, EveryTextWriteParsesAndOnlyAChangeDropsTheNote) {
    palette->setText(QStringLiteral("Call mom tomorrow"));
    ASSERT_TRUE(palette->parsed().due);
    palette->setNote(QStringLiteral("a note"));
    QSignalSpy texts(palette, &CommandPaletteModel::textChanged);
    palette->setText(QStringLiteral("Call mom tomorrow"));
    EXPECT_EQ(texts.count(), 0) << "the same text does not notify";
    EXPECT_EQ(palette->note(), QStringLiteral("a note")) << "an unchanged text keeps the note";
    // A write of the same text still re-parses: a new time of reference shows.
    palette->setNow(rig.clock.adding(86400));
    palette->setText(QStringLiteral("Call mom tomorrow"));
    EXPECT_EQ(dayWords(palette->parsed().due), QStringLiteral("2026-05-10"));
    palette->setText(QStringLiteral("Call mom"));
    EXPECT_FALSE(palette->note());
    // Literal ranges: a change re-parses, an empty line empties them.
    palette->setText(QStringLiteral("Call tomorrow"));
    palette->setLiteral({TextRange{5, 13}});
    EXPECT_FALSE(palette->parsed().due) << "the literal word is plain";
    palette->setText(QString());
    EXPECT_TRUE(palette->literal().isEmpty());
}

// MARK: Presentations

TEST_F(PaletteModelTest, TheCaptureBorrowsTheLineAndGivesTheBarItsWordsBack) {
    AppModel& m = *rig.model;
    m.capture()->openPalette();
    palette->setText(QStringLiteral("what is due"));
    const qint64 focus = palette->focusRequest();

    m.capture()->presentCapturePanel();
    EXPECT_TRUE(m.capture()->palettePresented());
    EXPECT_TRUE(m.capture()->capturePanelPresented());
    EXPECT_TRUE(palette->addMode());
    EXPECT_EQ(palette->text(), QString());
    EXPECT_EQ(m.capture()->talkWordsUnderCapture(), QStringLiteral("what is due"));
    EXPECT_EQ(palette->focusRequest(), focus + 1);

    // A second press keeps the capture line and the words put aside.
    palette->setText(QStringLiteral("Buy milk"));
    m.capture()->presentCapturePanel();
    EXPECT_EQ(palette->text(), QStringLiteral("Buy milk"));
    EXPECT_EQ(m.capture()->talkWordsUnderCapture(), QStringLiteral("what is due"));

    m.capture()->closeCapturePanel();
    EXPECT_FALSE(m.capture()->capturePanelPresented());
    EXPECT_TRUE(m.capture()->palettePresented()) << "back to the command bar";
    EXPECT_FALSE(palette->addMode());
    EXPECT_EQ(palette->text(), QStringLiteral("what is due"));
    EXPECT_EQ(m.capture()->talkWordsUnderCapture(), QString());

    // Over a hidden bar the capture ends hidden.
    m.capture()->closePalette();
    m.capture()->presentCapturePanel();
    EXPECT_FALSE(m.capture()->palettePresented());
    m.capture()->closeCapturePanel();
    EXPECT_FALSE(m.capture()->palettePresented());
    EXPECT_FALSE(m.capture()->capturePanelPresented());
    EXPECT_FALSE(m.talk()->expanded());
}

TEST_F(PaletteModelTest, TheSettingsPaneKeepsTheBarsWordsAndClosesInTwoSteps) {
    AppModel& m = *rig.model;
    m.capture()->openPalette();
    palette->setText(QStringLiteral("draft words"));
    palette->setSettingsSelection(1);
    m.sidePane()->showSettingsPane();
    EXPECT_EQ(palette->text(), QStringLiteral("/settings"));
    EXPECT_EQ(m.sidePane()->slashPane(), SlashPane::settings);
    EXPECT_EQ(palette->settingsSelection(), -1) << "no card is highlighted as the pane opens";

    m.sidePane()->openSettingsPane(1);
    EXPECT_EQ(palette->settingsSelection(), 0) << "Down lands on the first card";
    m.sidePane()->openSettingsPane(1);
    EXPECT_EQ(palette->settingsSelection(), 1);
    m.sidePane()->openSettingsPane(1);
    EXPECT_EQ(palette->settingsSelection(), 0) << "wraps at the end";
    m.sidePane()->openSettingsPane(-1);
    EXPECT_EQ(palette->settingsSelection(), 1) << "wraps at the start";
    palette->setText(QStringLiteral("/settings "));
    palette->setText(QString());
    palette->setText(QStringLiteral("/settings"));
    EXPECT_EQ(palette->settingsSelection(), -1) << "typed again, the pane opens with none";
    m.sidePane()->openSettingsPane(-1);
    EXPECT_EQ(palette->settingsSelection(), 1) << "Up from none lands on the last card";

    // Regression: the words typed before "/settings" come back.
    m.capture()->closePalette();
    EXPECT_EQ(palette->text(), QStringLiteral("draft words"));
    EXPECT_TRUE(m.capture()->palettePresented()) << "the first call only leaves the pane";
    EXPECT_FALSE(m.sidePane()->slashPane());
    m.capture()->closePalette();
    EXPECT_FALSE(m.capture()->palettePresented());

    // Other text: the arrows leave the selection alone.
    m.capture()->openPalette();
    palette->setText(QStringLiteral("hello"));
    const int selection = palette->settingsSelection();
    m.sidePane()->openSettingsPane(1);
    EXPECT_EQ(palette->settingsSelection(), selection);
}

TEST_F(PaletteModelTest, ACaptureOverTheSettingsPaneReturnsToIt) {
    AppModel& m = *rig.model;
    m.capture()->openPalette();
    palette->setText(QStringLiteral("ask Kiv"));
    m.sidePane()->showSettingsPane();
    m.capture()->presentCapturePanel();
    EXPECT_EQ(palette->text(), QString());
    EXPECT_EQ(m.sidePane()->slashPane(), SlashPane::settings) << "the capture does not touch the pane";
    m.capture()->closeCapturePanel();
    EXPECT_EQ(palette->text(), QStringLiteral("/settings"));
    EXPECT_EQ(m.sidePane()->slashPane(), SlashPane::settings);
    m.sidePane()->leaveSettingsPane();
    EXPECT_EQ(palette->text(), QStringLiteral("ask Kiv")) << "the draft survived the capture";

    // Return on the settings word in the capture: the bar shows the settings pane.
    m.capture()->closePalette();
    m.capture()->presentCapturePanel();
    palette->setText(QStringLiteral("/Settings"));
    EXPECT_FALSE(m.capture()->addFromPalette(false));
    EXPECT_FALSE(m.capture()->capturePanelPresented());
    EXPECT_TRUE(m.capture()->palettePresented());
    EXPECT_EQ(palette->text(), QStringLiteral("/settings"));
    EXPECT_EQ(m.sidePane()->slashPane(), SlashPane::settings);
}

TEST_F(PaletteModelTest, ClosingTheSidePaneEndsTheCommandsPane) {
    AppModel& m = *rig.model;
    m.capture()->openPalette();
    palette->setText(QStringLiteral("/commands"));
    EXPECT_TRUE(m.sidePane()->paneShown());
    m.sidePane()->closeSlashPane();
    EXPECT_EQ(palette->text(), QString());
    EXPECT_FALSE(m.sidePane()->slashPane());
    // Opening a task ends a slash pane as well.
    palette->setText(QStringLiteral("/commands"));
    m.sidePane()->setOpenTask(rig.addTask(QStringLiteral("Something")));
    EXPECT_FALSE(m.sidePane()->slashPane());
}

// MARK: Quick add

TEST_F(PaletteModelTest, TheQuickAddTakesThePagesDefaults) {
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    ASSERT_TRUE(rig.store->addSection(work, QStringLiteral("Design")));
    struct Case {
        const char* name;
        Destination page;
        const char* line;
        const char* due;      // calendar day or "none"
        bool inWork;          // else the Inbox
        bool inSection;
        const char* toast;
    };
    const Case cases[] = {
        {"today default", Destination::fixed(Kind::today), "Call mom", "2026-05-08", false, false, "Added to Inbox"},
        {"today no date", Destination::fixed(Kind::today), "Call mom no date", "none", false, false, "Added to Inbox"},
        {"today explicit", Destination::fixed(Kind::today), "Call mom tomorrow", "2026-05-09", false, false,
         "Added to Inbox"},
        {"inbox has no default", Destination::fixed(Kind::inbox), "Call mom", "none", false, false, "Added to Inbox"},
        {"upcoming has no default", Destination::fixed(Kind::upcoming), "Call mom", "none", false, false,
         "Added to Inbox"},
        {"project page", Destination::project(work), "Draft plan", "none", true, false, "Added to Work"},
        {"project page section", Destination::project(work), "Draft plan /Design", "none", true, true,
         "Added to Work"},
        {"project word elsewhere", Destination::fixed(Kind::inbox), "Draft plan #Work", "none", true, false,
         "Added to Work"},
        {"reminder without time", Destination::fixed(Kind::inbox), "Pay rent tomorrow remind 15 min before",
         "2026-05-09", false, false, "Added to Inbox. 15 min before rings only once the task has a due time."},
        {"reminder with time", Destination::fixed(Kind::inbox), "Pay rent tomorrow 5pm remind 15 min before",
         "2026-05-09", false, false, "Added to Inbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.model->page()->setDestination(c.page);
        const std::optional<TaskItem> task = capture(QString::fromUtf8(c.line));
        ASSERT_TRUE(task);
        EXPECT_EQ(dayWords(task->due()), QString::fromUtf8(c.due));
        if (std::string(c.name) == "today default") {
            EXPECT_EQ(task->due()->string, QStringLiteral("today"));
        }
        EXPECT_EQ(task->projectID(), c.inWork ? work : rig.store->inbox().id);
        EXPECT_EQ(task->sectionID().has_value(), c.inSection);
        ASSERT_TRUE(rig.model->undoToasts()->undoToast());
        EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QString::fromUtf8(c.toast));
        EXPECT_EQ(rig.undoName(), QStringLiteral("Add task"));
        EXPECT_FALSE(rig.model->capture()->capturePanelPresented());
        EXPECT_EQ(palette->text(), QString());
    }
}

TEST_F(PaletteModelTest, LinesWithoutTitleWordsAreRefusedAndKept) {
    AppModel& m = *rig.model;
    rig.addProject(QStringLiteral("Work"));
    const qsizetype before = rig.store->snapshot().tasks.size();
    m.capture()->presentCapturePanel();
    palette->setText(QStringLiteral("tomorrow #Work p1"));
    EXPECT_FALSE(m.capture()->addFromPalette(false));
    EXPECT_EQ(palette->note(),
              QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself."));
    EXPECT_EQ(palette->text(), QStringLiteral("tomorrow #Work p1"));
    EXPECT_TRUE(m.capture()->capturePanelPresented());
    palette->setText(QStringLiteral("tomorrow #Work p1 x"));
    EXPECT_FALSE(palette->note()) << "editing clears the note";
    // A blank line is ignored without a word.
    palette->setText(QStringLiteral("   "));
    EXPECT_FALSE(m.capture()->addFromPalette(false));
    EXPECT_FALSE(palette->note());
    // Return in the command bar adds nothing.
    m.capture()->closeCapturePanel();
    palette->setText(QStringLiteral("Buy milk"));
    EXPECT_FALSE(m.capture()->addFromPalette(false));
    EXPECT_EQ(rig.store->snapshot().tasks.size(), before);
}

TEST_F(PaletteModelTest, ARefusedStoreAddKeepsTheTextWithItsNote) {
    // The palette reads "next friday" with a parser that allows one date word
    // (standing in for any difference between its parse and the store's), so
    // it sees title words; the store reads the whole line as a date.
    AppModel& m = *rig.model;
    m.capture()->presentCapturePanel();
    QuickAddParser narrow(rig.store->dateParser());
    narrow.maxDateWords = 1;
    palette->setParser(narrow);
    palette->setText(QStringLiteral("next friday"));
    ASSERT_FALSE(palette->parsed().content.isEmpty());
    const qsizetype before = rig.store->snapshot().tasks.size();
    EXPECT_FALSE(m.capture()->addFromPalette(false));
    EXPECT_EQ(rig.store->snapshot().tasks.size(), before);
    EXPECT_EQ(palette->text(), QStringLiteral("next friday"));
    EXPECT_TRUE(palette->note()) << "the owner is told why";
    EXPECT_TRUE(m.capture()->capturePanelPresented());
}

TEST_F(PaletteModelTest, UndoAddTaskRemovesExactlyTheNewTask) {
    const QUuid kept = rig.addTask(QStringLiteral("Kept"));
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));
    const qint64 focus = palette->focusRequest();
    const std::optional<TaskItem> task = capture(QStringLiteral("Buy milk"));
    ASSERT_TRUE(task);
    EXPECT_EQ(palette->focusRequest(), focus + 2) << "the presentation and the reset";
    rig.model->undoToasts()->undo();
    EXPECT_FALSE(rig.exists(task->id()));
    EXPECT_TRUE(rig.exists(kept));
    EXPECT_EQ(rig.store->snapshot().tasks.size(), 1);
}

TEST_F(PaletteModelTest, TheNewRowOrItsProjectLands) {
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    rig.model->page()->setDestination(Destination::project(work));
    std::optional<TaskItem> task = capture(QStringLiteral("Draft plan"));
    ASSERT_TRUE(task);
    EXPECT_EQ(rig.model->requests()->landedTask(), task->id());
    EXPECT_FALSE(rig.model->requests()->landedProject());

    task = capture(QStringLiteral("Fix sink #Home"));
    ASSERT_TRUE(task);
    EXPECT_FALSE(rig.model->requests()->landedTask());
    EXPECT_EQ(rig.model->requests()->landedProject(), home) << "the page does not list it: its project lands";

    rig.model->requests()->clearLanding();
    rig.model->capture()->presentCapturePanel();
    palette->setText(QStringLiteral("Quietly"));
    ASSERT_TRUE(rig.model->capture()->addFromPalette(true));
    EXPECT_FALSE(rig.model->requests()->landedTask()) << "reduce motion: no landing";
    EXPECT_FALSE(rig.model->requests()->landedProject());
}

TEST_F(PaletteModelTest, AFilteredPageKeepsTheAddedTask) {
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));
    rig.model->page()->togglePagePriority(Priority::p1);
    ASSERT_TRUE(rig.model->page()->effectiveViewOptions().hasActiveFilters());
    const std::optional<TaskItem> task = capture(QStringLiteral("Plain task"));
    ASSERT_TRUE(task);
    EXPECT_TRUE(rig.model->page()->pageRetained().contains(task->id()));
    EXPECT_TRUE(rig.model->projector().currentProjection()->visible().size() == 1);
}

// MARK: Faults mended

TEST_F(PaletteModelTest, APaletteMadeBeforeMidnightPreviewsTheDayTheStoreAdds) {
    // The palette was made at 12:00 on Friday; the clock is now past midnight.
    rig.clock = Instant{799977540 + 120};  // Saturday 2026-05-09 00:01 UTC
    rig.model->capture()->presentCapturePanel();
    palette->setText(QStringLiteral("Call mom tomorrow"));
    const QString chips = dayWords(palette->parsed().due);
    const std::optional<TaskItem> task = rig.model->capture()->addFromPalette(false);
    ASSERT_TRUE(task);
    EXPECT_EQ(chips, QStringLiteral("2026-05-10"));
    EXPECT_EQ(dayWords(task->due()), chips);
}

TEST_F(PaletteModelTest, TheShownCaptureFollowsTheStoresDayZoneAndProjects) {
    rig.model->capture()->presentCapturePanel();
    palette->setText(QStringLiteral("Plan trip #Travel tomorrow"));
    EXPECT_FALSE(palette->projects().contains(QStringLiteral("Travel")));
    rig.addProject(QStringLiteral("Travel"));
    EXPECT_TRUE(palette->projects().contains(QStringLiteral("Travel"))) << "a project made since is known";
    rig.clock = rig.clock.adding(86400);
    rig.store->refreshDay();
    EXPECT_EQ(dayWords(palette->parsed().due), QStringLiteral("2026-05-10")) << "after the day change";
    // Hidden, it waits for the next presentation.
    rig.model->capture()->closeCapturePanel();
    rig.clock = rig.clock.adding(86400);
    rig.store->refreshDay();
    EXPECT_EQ(palette->now().secondsSince2001, rig.clock.adding(-86400).secondsSince2001);
}

}  // namespace
}  // namespace qiro
