// The capture palette on its own: a store in memory, the conversation's state,
// the real view requests, window state and undo toasts, recording stand-ins
// for the side pane and the page around the palette, no application model. The page's defaults of a
// capture and when its project notifies, the words the capture panel puts
// aside and gives back, what an add asks of the rest and in which order, and
// the settings word, which the bar hands to the model's settings pane.

#include "app/support/FieldsNavigator.h"
#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Roles/CapturePage.h"
#include "Qiro/Roles/CommandBarPanes.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StorePersistence.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

using Kind = Destination::Kind;

const Instant kNow{800'000'000};

// The side pane's part as the bar sees it: what it was asked, in order.
class RecordedPanes final : public CommandBarPanes {
public:
    explicit RecordedPanes(QStringList& calls) : m_calls(calls) {}

    QList<std::optional<SlashPane>> slashPanes;
    QList<int> activatedCards;

    void setSlashPane(const std::optional<SlashPane>& pane) override { slashPanes << pane; }
    void showSettingsPane() override { m_calls << QStringLiteral("show settings"); }
    void leaveSettingsPane() override { m_calls << QStringLiteral("leave settings"); }
    void activateSettingsCard(int index) override { activatedCards << index; }
    void lowerSheet() override { m_calls << QStringLiteral("lower sheet"); }

private:
    QStringList& m_calls;
};

// The page around the palette: what it was asked, in order, and whether it lists a task.
class RecordedPage final : public CapturePage {
public:
    explicit RecordedPage(QStringList& calls) : m_calls(calls) {}

    bool shows = true;

    void uncoverPage() override { m_calls << QStringLiteral("uncover"); }
    void retainAddedTask(const TaskItem& task) override { m_calls << QStringLiteral("retain ") + task.content(); }
    void deselectAfterAdd() override { m_calls << QStringLiteral("deselect"); }
    bool pageShows(const TaskItem&) const override { return shows; }

private:
    QStringList& m_calls;
};

class CapturePaletteTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> owned =
        std::make_unique<Store>(QStringLiteral("/capture/store.json"), CivilCalendar(QStringLiteral("UTC")),
                                std::make_shared<InMemoryOpener>(disk), nullptr, [] { return kNow; });
    Store& store = *owned;
    TalkState talk{kNow};
    Destination page = Destination::fixed(Kind::inbox);
    QList<QUuid> order;
    test::FieldsNavigator navigator{page, order};
    QStringList calls;  // the page and the panes in the order they were asked
    RecordedPanes panes{calls};
    RecordedPage shownPage{calls};
    ManualScheduler scheduler;
    ViewRequests requests{scheduler, nullptr};
    WindowState window{scheduler, nullptr};
    SaveRetry saving{store, scheduler, nullptr};
    UndoToasts undo{store, scheduler, saving, nullptr};
    std::unique_ptr<CapturePalette> capture;

    void SetUp() override {
        capture = std::make_unique<CapturePalette>(store, talk, navigator, panes, requests, window, undo, shownPage,
                                                   nullptr);
        watchRequests();
        QObject::connect(capture.get(), &CapturePalette::taskAdded,
                         [this](const TaskItem& task) { calls << QStringLiteral("added ") + task.content(); });
    }
    void TearDown() override {
        capture.reset();
        owned.reset();
        storeWriterQueue().sync();  // the store's last writes land before the disk goes
    }

    // The window's hold, the landing marks, the sidebar's scroll and the Undo
    // toast, as they are asked of the real window state, requests and undo.
    void watchRequests() {
        window.setWindowMovability([this](bool movable) {
            if (!movable)
                calls << QStringLiteral("hold");
        });
        QObject::connect(&requests, &ViewRequests::landedTaskChanged, [this] {
            if (const std::optional<QUuid>& id = requests.landedTask())
                calls << QStringLiteral("land row ") + (store.task(*id) ? store.task(*id)->content() : QString());
        });
        QObject::connect(&requests, &ViewRequests::landedProjectChanged, [this] {
            if (const std::optional<QUuid>& id = requests.landedProject())
                calls << QStringLiteral("land project ") + (store.project(*id) ? store.project(*id)->name : QString());
        });
        QObject::connect(&undo, &UndoToasts::undoToastChanged, [this] {
            if (undo.undoToast())
                calls << QStringLiteral("undo");
        });
        QObject::connect(&requests, &ViewRequests::projectRevealRequestChanged, [this] {
            calls << QStringLiteral("reveal project ") + requests.property("revealedProject").toString();
        });
    }

    CommandPaletteModel& palette() {
        capture->makeCapturePalette();
        return *capture->palette();
    }
    std::optional<TaskItem> add(const QString& line, bool reduceMotion = false) {
        capture->presentCapturePanel();
        palette().setText(line);
        calls.clear();
        return capture->addFromPalette(reduceMotion);
    }
};

// MARK: The page's defaults

TEST_F(CapturePaletteTest, ACaptureTakesAProjectPagesProjectAndTodayOnToday) {
    const QUuid work = store.addProject(QStringLiteral("Work"), ProjectColor::blue).id;
    const std::optional<Due> today =
        Due(store.calendar().startOfDay(store.now()), false, QStringLiteral("today"), false);
    struct Case {
        const char* name;
        Destination page;
        std::optional<QUuid> project;
        std::optional<Due> due;
    };
    const Case cases[] = {
        {"today", Destination::fixed(Kind::today), std::nullopt, today},
        {"inbox", Destination::fixed(Kind::inbox), std::nullopt, std::nullopt},
        {"upcoming", Destination::fixed(Kind::upcoming), std::nullopt, std::nullopt},
        {"project", Destination::project(work), work, std::nullopt},
        {"label", Destination::labelPage(QStringLiteral("home")), std::nullopt, std::nullopt},
        {"saved filter", Destination::savedFilter(QUuid::createUuid()), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = c.page;
        EXPECT_EQ(capture->captureProjectID(), c.project);
        EXPECT_EQ(capture->captureDue(), c.due);
        const std::optional<TaskItem> task = add(QStringLiteral("Call mom"));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->projectID(), c.project.value_or(store.inbox().id));
        EXPECT_EQ(task->due().has_value(), c.due.has_value());
    }
}

TEST_F(CapturePaletteTest, TheCaptureProjectNotifiesOnlyWhenItChanges) {
    const QUuid work = store.addProject(QStringLiteral("Work"), ProjectColor::blue).id;
    const QUuid home = store.addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    QSignalSpy changes(capture.get(), &CapturePalette::captureProjectIDChanged);
    struct Step {
        Destination page;
        int changes;  // the count after the step
    };
    const Step steps[] = {
        {Destination::fixed(Kind::today), 0},    {Destination::fixed(Kind::upcoming), 0},
        {Destination::project(work), 1},         {Destination::project(work), 1},
        {Destination::project(home), 2},         {Destination::labelPage(QStringLiteral("x")), 3},
        {Destination::fixed(Kind::inbox), 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page.kindName().toStdString());
        page = step.page;
        capture->pageChanged();
        EXPECT_EQ(changes.count(), step.changes);
    }
}

// MARK: Presentations

TEST_F(CapturePaletteTest, TheCapturePanelGivesTheBarItsWordsBack) {
    capture->openPalette();
    EXPECT_TRUE(capture->palettePresented());
    EXPECT_TRUE(talk.expanded());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("hold"), QStringLiteral("uncover")}));
    // The hold lasts the presentation's fifth of a second.
    EXPECT_TRUE(window.windowHeldStill());
    scheduler.advance(0.19);
    EXPECT_TRUE(window.windowHeldStill());
    scheduler.advance(0.02);
    EXPECT_FALSE(window.windowHeldStill());
    palette().setText(QStringLiteral("what is due"));

    calls.clear();
    capture->presentCapturePanel();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("hold"), QStringLiteral("uncover")}));
    EXPECT_TRUE(window.windowHeldStill());
    EXPECT_TRUE(capture->capturePanelPresented());
    EXPECT_TRUE(palette().addMode());
    EXPECT_EQ(palette().text(), QString());
    EXPECT_EQ(capture->talkWordsUnderCapture(), QStringLiteral("what is due"));
    palette().setText(QStringLiteral("/settings"));
    EXPECT_TRUE(panes.slashPanes.isEmpty() || !panes.slashPanes.last()) << "the capture opens no slash pane";

    capture->closeCapturePanel();
    EXPECT_FALSE(capture->capturePanelPresented());
    EXPECT_TRUE(capture->palettePresented());
    EXPECT_FALSE(palette().addMode());
    EXPECT_EQ(palette().text(), QStringLiteral("what is due"));
    EXPECT_EQ(capture->talkWordsUnderCapture(), QString());

    calls.clear();
    capture->togglePalette(true);
    EXPECT_FALSE(capture->palettePresented());
    EXPECT_FALSE(talk.expanded());
    EXPECT_EQ(calls, QStringList{QStringLiteral("lower sheet")});
    capture->togglePalette(true);
    EXPECT_TRUE(capture->palettePresented()) << "a hidden bar opens";
}

// MARK: The quick add

TEST_F(CapturePaletteTest, AnAddAsksTheRestInOrderAndOffersItsUndo) {
    store.addProject(QStringLiteral("Home"), ProjectColor::blue);
    struct Case {
        const char* line;
        bool pageShows;
        bool reduceMotion;
        const char* landing;  // "" for none
        bool newProject;      // the sidebar scrolls to the project the line made
        const char* toast;
    };
    const Case cases[] = {
        {"Buy milk", true, false, "land row Buy milk", false, "Added to Inbox"},
        {"Fix sink #Home", false, false, "land project Home", false, "Added to Home"},
        {"Quietly", true, true, "", false, "Added to Inbox"},
        {"Book flights #Travel", false, false, "land project Travel", true, "Added to the new project Travel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        shownPage.shows = c.pageShows;
        const qsizetype before = store.snapshot().tasks.size();
        const std::optional<TaskItem> task = add(QString::fromUtf8(c.line), c.reduceMotion);
        ASSERT_TRUE(task);
        QStringList expected{QStringLiteral("retain ") + task->content(), QStringLiteral("deselect")};
        if (*c.landing)
            expected << QString::fromUtf8(c.landing);
        expected << QStringLiteral("added ") + task->content();
        if (c.newProject)
            expected << QStringLiteral("reveal project ") + idText(task->projectID());
        expected << QStringLiteral("undo");
        EXPECT_EQ(calls, expected);
        ASSERT_TRUE(undo.undoToast());
        EXPECT_EQ(undo.undoToast()->text, QString::fromUtf8(c.toast));
        EXPECT_TRUE(undo.undoToast()->allowsUndo);
        EXPECT_EQ(undo.undoManager()->undoActionName(), QStringLiteral("Add task"));
        EXPECT_FALSE(capture->capturePanelPresented());
        EXPECT_EQ(palette().text(), QString());
        undo.undoManager()->undo();
        EXPECT_EQ(store.snapshot().tasks.size(), before) << "the Undo goes back to the store before the add";
        EXPECT_FALSE(store.task(task->id()));
    }
}

TEST_F(CapturePaletteTest, ALineWithoutTitleWordsAsksNothingOfTheRest) {
    const qsizetype before = store.snapshot().tasks.size();
    EXPECT_FALSE(add(QStringLiteral("tomorrow p1")));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(palette().note());
    EXPECT_TRUE(capture->capturePanelPresented());
    EXPECT_EQ(store.snapshot().tasks.size(), before);
}

// MARK: The settings word

TEST_F(CapturePaletteTest, TheSettingsWordGoesToTheModelsSettingsPane) {
    // Return on it in the capture: the panel closes and the bar shows the pane.
    EXPECT_FALSE(add(QStringLiteral("/settings")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("show settings")});
    EXPECT_FALSE(capture->capturePanelPresented());

    // In the bar: the first Return highlights the first card, the next presses it.
    capture->openPalette();
    palette().setText(QStringLiteral("/settings"));
    ASSERT_EQ(palette().settingsSelection(), -1);
    EXPECT_FALSE(capture->addFromPalette(false));
    EXPECT_EQ(palette().settingsSelection(), 0);
    EXPECT_TRUE(panes.activatedCards.isEmpty());
    palette().setSettingsSelection(1);
    EXPECT_FALSE(capture->addFromPalette(false));
    EXPECT_EQ(panes.activatedCards, QList<int>{1});

    // Closing the bar over it only leaves the pane.
    calls.clear();
    capture->closePalette();
    EXPECT_EQ(calls, QStringList{QStringLiteral("leave settings")});
    EXPECT_TRUE(capture->palettePresented());

    // Opened again on the settings word, the bar shows the words kept aside.
    talk.setSettingsDraft(QStringLiteral("draft words"));
    capture->openPalette();
    EXPECT_EQ(palette().text(), QStringLiteral("draft words"));
    EXPECT_FALSE(talk.settingsDraft());
}

}  // namespace
}  // namespace qiro
