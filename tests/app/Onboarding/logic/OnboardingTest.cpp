// The onboarding on its own: an in-memory store, a manual clock and small
// fakes in place of the window, the hand-offs and completion, no application
// model.

#include "Qiro/Roles/HandoffConnection.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/Roles/PageCover.h"
#include "Qiro/WindowState/WindowState.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Onboarding/Onboarding.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QSet>
#include <algorithm>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qiro {
namespace {

using Step = StartFlow::Step;

struct OnboardingRig {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    Store store{QStringLiteral("/onboarding/store.json"), CivilCalendar(QStringLiteral("UTC")),
                std::make_shared<InMemoryOpener>(disk), nullptr, [] { return Instant(800'000'000); }};
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> order;
    test::FieldsNavigator navigator{page, order};
    // Whether a hand-off can start, as the hand-offs would say.
    struct Connection final : HandoffConnection {
        bool connected = false;
        bool hasHandoffConnection() const override { return connected; }
    } connection;
    // The tasks whose completion is pending, as completion would say.
    struct Pending final : HeldCompletions {
        QSet<QUuid> tasks;
        const QSet<QUuid>& pendingCompletions() const override { return tasks; }
        void holdForCompletion(const QUuid&, bool) override {}
        void releaseHolds(const QUuid&) override {}
    } pending;
    // What covers the page or takes its keys, as the window would say.
    struct Cover final : PageCover {
        bool over = false;
        bool keys = false;
        bool surfaceOver() const override { return over; }
        bool keysElsewhere() const override { return keys; }
    } cover;
    WindowState window{*scheduler, nullptr};
    int saves = 0;
    int pendingCancels = 0;
    std::unique_ptr<Onboarding> onboarding;

    explicit OnboardingRig(bool hasPreferencesFile = true) {
        onboarding = std::make_unique<Onboarding>(store, nullptr, scheduler, hasPreferencesFile, navigator, cover,
                                                  window, connection, pending, nullptr);
        QObject::connect(onboarding.get(), &Onboarding::startProgressUpdated, [this] { ++saves; });
        QObject::connect(onboarding.get(), &Onboarding::pendingConnectionCancelled, [this] { ++pendingCancels; });
    }

    void showStartPage() { page = Destination::fixed(Destination::Kind::start); }
    // How many times the onboarding showed a page of the kind.
    qsizetype shownCount(Destination::Kind kind) const {
        return std::ranges::count_if(navigator.shown, [kind](const Destination& d) { return d.kind() == kind; });
    }

    TaskItem add(const QString& words) {
        const std::optional<TaskItem> task = store.quickAdd(words);
        EXPECT_TRUE(task.has_value());
        return task.value_or(TaskItem());
    }
};

TEST(OnboardingTest, TheProgressIsWrittenAndSavedOnlyWhenItChanges) {
    OnboardingRig rig;
    Onboarding& o = *rig.onboarding;
    QSignalSpy changes(&o, &Onboarding::startProgressChanged);

    // No progress (a user who never saw the page): the writers leave it absent.
    o.finishStartProgress();
    EXPECT_FALSE(o.startProgress().has_value());
    EXPECT_EQ(rig.saves, 0);
    EXPECT_EQ(changes.count(), 0);

    o.setStartProgress(StartProgress{});
    o.setStartProgress(StartProgress{});
    EXPECT_EQ(changes.count(), 1);

    const TaskItem task = rig.add(QStringLiteral("Call Dad"));
    o.recordStartTask(task);
    o.recordStartTask(task);
    EXPECT_EQ(o.startProgress()->task, task.id());
    EXPECT_EQ(rig.saves, 1);

    o.finishStartProgress();
    o.finishStartProgress();
    EXPECT_TRUE(o.startProgress()->isFinished());
    EXPECT_EQ(rig.saves, 2);
    EXPECT_EQ(changes.count(), 3);
}

TEST(OnboardingTest, TheStartPageHasTheFocusOnlyWhileNothingCoversIt) {
    OnboardingRig rig;
    EXPECT_FALSE(rig.onboarding->startPageHasFocus()) << "another page";
    rig.showStartPage();
    EXPECT_TRUE(rig.onboarding->startPageHasFocus());
    rig.cover.over = true;
    EXPECT_FALSE(rig.onboarding->startPageHasFocus()) << "a pane over the page";
    rig.cover.over = false;
    rig.cover.keys = true;
    EXPECT_TRUE(rig.onboarding->startPageHasFocus()) << "keys taken elsewhere leave the focus where it is";
}

TEST(OnboardingTest, TheStepAfterTheTaskFollowsTheTaskAndTheConnection) {
    enum class Task { none, open, completed, pending };
    struct Case {
        const char* name;
        Task task;
        bool connected;
        Step expected;
    };
    const Case cases[] = {
        {"no task", Task::none, false, Step::task},
        {"no task, connected", Task::none, true, Step::task},
        {"completed task", Task::completed, true, Step::task},
        {"task whose completion is pending", Task::pending, true, Step::task},
        {"open task without a connection", Task::open, false, Step::doors},
        {"open task with a connection", Task::open, true, Step::give},
    };
    for (const Case& c : cases) {
        OnboardingRig rig;
        rig.connection.connected = c.connected;
        StartProgress progress;
        if (c.task != Task::none) {
            const TaskItem task = rig.add(QStringLiteral("Call Dad"));
            progress.task = task.id();
            if (c.task == Task::completed)
                rig.store.complete(task.id());
            if (c.task == Task::pending)
                rig.pending.tasks.insert(task.id());
        }
        rig.onboarding->setStartProgress(progress);
        EXPECT_EQ(rig.onboarding->stepAfterTask(), c.expected) << c.name;
        // The page opens on that step.
        rig.showStartPage();
        rig.onboarding->openStartFlow();
        ASSERT_NE(rig.onboarding->flow(), nullptr) << c.name;
        EXPECT_EQ(rig.onboarding->flow()->step(), c.expected) << c.name;
    }
}

TEST(OnboardingTest, OnlyAFirstLaunchOverAnEmptyStoreOpensTheStartPage) {
    struct Case {
        const char* name;
        bool hasPreferencesFile;
        bool fileExists;
        bool storeHasTask;
        bool opens;
    };
    const Case cases[] = {
        {"first launch, empty store", true, false, false, true},
        {"no view-preferences file at all", false, false, false, false},
        {"the file exists: not a first launch", true, true, false, false},
        {"a task is stored", true, false, true, false},
    };
    for (const Case& c : cases) {
        OnboardingRig rig(c.hasPreferencesFile);
        if (c.storeHasTask)
            rig.add(QStringLiteral("Water plants"));
        rig.onboarding->checkStartAtLaunch(c.fileExists);
        EXPECT_EQ(rig.shownCount(Destination::Kind::start), c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(rig.onboarding->startProgress().has_value(), c.opens) << c.name;
    }
}

TEST(OnboardingTest, EscapeGoesBackAStepOrLeavesForTheInbox) {
    struct Case {
        const char* name;
        Step from;
        bool connected;
        bool hasTask;
        Step to;  // unchanged when the page is left
        bool toInbox;
    };
    const Case cases[] = {
        {"key", Step::key, false, false, Step::doors, false},
        {"local", Step::local, false, false, Step::doors, false},
        {"task, not connected", Step::task, false, false, Step::doors, false},
        {"task, connected", Step::task, true, false, Step::task, true},
        {"doors with a start task", Step::doors, false, true, Step::give, false},
        {"doors without a task", Step::doors, false, false, Step::doors, true},
        {"give", Step::give, true, true, Step::give, true},
        {"done", Step::done, true, true, Step::done, true},
    };
    for (const Case& c : cases) {
        OnboardingRig rig;
        rig.showStartPage();
        rig.connection.connected = c.connected;
        rig.onboarding->setStartProgress(StartProgress{});
        if (c.hasTask)
            rig.onboarding->recordStartTask(rig.add(QStringLiteral("Call Dad")));
        rig.onboarding->openStartFlow();
        StartFlow& flow = *rig.onboarding->flow();
        flow.setStep(c.from);
        rig.onboarding->escapeStartStep();
        EXPECT_EQ(flow.step(), c.to) << c.name;
        EXPECT_EQ(rig.shownCount(Destination::Kind::inbox), c.toInbox ? 1 : 0) << c.name;
        // Going back to the task from the doors drops the task that waited for a connection.
        EXPECT_EQ(rig.pendingCancels, c.from == Step::doors && c.hasTask ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace qiro
