// Undo and the toast on their own: over a store in memory, the real saving
// object and a manual scheduler, with no application model. What a change
// registers and shows, when the toast goes, and the note on saving.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>

namespace qiro {
namespace {

const QString kStoreFile = QStringLiteral("/undo/store.json");

class UndoAlone {
public:
    UndoAlone() { task = store->addTask(QStringLiteral("a"), store->inbox().id, std::nullopt, Priority::p4, {}).id(); }
    ~UndoAlone() {
        undo.reset();
        saving.reset();
        store.reset();
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }

    QString title() const { return store->task(task)->content(); }
    void retitle(const QString& to, const std::optional<QString>& toast) {
        undo->undoableEdit(QStringLiteral("Edit title"), toast,
                           [&] { store->update(task, [&](TaskItem& t) { t.setContent(to); }); });
    }
    // What the toast says; "" while none shows.
    QString toast() const { return undo->undoToast() ? undo->undoToast()->text : QString(); }
    // Lets the saves on their way land and their outcome reach the main thread.
    void settle() {
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store = std::make_unique<Store>(kStoreFile, CivilCalendar(QStringLiteral("UTC")),
                                                           std::make_shared<InMemoryOpener>(disk), nullptr,
                                                           [] { return Instant{800'000'000}; });
    ManualScheduler scheduler;
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo = std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    // Each restore asks the selection to clean up.
    QSignalSpy restores{undo.get(), &UndoToasts::storeRestored};
    QUuid task;
};

// MARK: A change that altered nothing

struct NoChangeCase {
    const char* name;
    std::function<void(UndoAlone&)> change;
};

class NoChangeTest : public ::testing::TestWithParam<NoChangeCase> {};

TEST_P(NoChangeTest, RegistersNothingAndShowsNothing) {
    UndoAlone u;
    GetParam().change(u);
    EXPECT_FALSE(u.undo->undoManager()->canUndo());
    EXPECT_FALSE(u.undo->undoToast());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoChangeTest,
    ::testing::Values(
        NoChangeCase{"editToTheSameTitle", [](UndoAlone& u) { u.retitle(QStringLiteral("a"), QStringLiteral("Renamed")); }},
        NoChangeCase{"registeringTheCurrentData",
                     [](UndoAlone& u) {
                         u.undo->registerUndo(QStringLiteral("Edit title"), u.store->snapshot(),
                                              QStringLiteral("Renamed"));
                     }},
        NoChangeCase{"descriptionAsItWas",
                     [](UndoAlone& u) {
                         u.undo->registerDescriptionUndo(QStringLiteral("Edit description"), u.task, QString());
                     }},
        NoChangeCase{"descriptionOfNoTask", [](UndoAlone& u) {
                         u.undo->registerDescriptionUndo(QStringLiteral("Edit description"), QUuid::createUuid(),
                                                         QStringLiteral("x"));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// MARK: The toast's life

TEST(UndoToasts, AChangesToastHidesAfterSixSecondsAndTheStepStaysUndoable) {
    UndoAlone u;
    u.retitle(QStringLiteral("b"), QStringLiteral("Renamed"));
    ASSERT_EQ(u.toast(), QStringLiteral("Renamed"));
    EXPECT_TRUE(u.undo->undoToast()->allowsUndo);
    u.scheduler.advance(5.9);
    EXPECT_EQ(u.toast(), QStringLiteral("Renamed"));
    u.scheduler.advance(0.1);
    EXPECT_EQ(u.toast(), QString());
    EXPECT_EQ(u.undo->undoManager()->undoActionName(), QStringLiteral("Edit title"));
    EXPECT_EQ(u.restores.count(), 0) << "only a restore cleans up the selection";
}

TEST(UndoToasts, TheNextUndoHidesTheToastRestoresAndCleansUpTheSelectionEachWay) {
    UndoAlone u;
    u.retitle(QStringLiteral("b"), QStringLiteral("Renamed"));
    u.undo->undo();
    EXPECT_EQ(u.toast(), QString());
    EXPECT_EQ(u.title(), QStringLiteral("a"));
    EXPECT_EQ(u.restores.count(), 1);
    u.undo->redo();
    EXPECT_EQ(u.title(), QStringLiteral("b"));
    EXPECT_EQ(u.restores.count(), 2);
    EXPECT_EQ(u.toast(), QString()) << "a redo shows no toast of its own";
}

TEST(UndoToasts, ANoticesActionRunsOnceFromItsButton) {
    UndoAlone u;
    int runs = 0;
    u.undo->showActionToast(QStringLiteral("Exported"), QStringLiteral("Show Folder"), [&] { ++runs; });
    ASSERT_TRUE(u.undo->undoToast());
    EXPECT_EQ(u.undo->undoToast()->actionTitle, QStringLiteral("Show Folder"));
    EXPECT_FALSE(u.undo->undoToast()->allowsUndo);
    u.undo->actOnToast();
    u.undo->actOnToast();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(u.toast(), QString());
}

// MARK: A step outside the store's data

TEST(UndoToasts, AnActionsUndoAndRedoAlternateAndADroppedStepFreesBothSides) {
    UndoAlone u;
    QStringList ran;
    auto held = std::make_shared<int>(0);  // stands for what the two sides hold
    const std::weak_ptr<int> watch = held;
    u.undo->undoableAction(
        QStringLiteral("Delete filter"), [&ran, held] { ran << QStringLiteral("apply"); },
        [&ran, held] { ran << QStringLiteral("revert"); }, QStringLiteral("Deleted"));
    held.reset();
    EXPECT_EQ(u.toast(), QStringLiteral("Deleted"));
    EXPECT_EQ(u.undo->undoManager()->undoActionName(), QStringLiteral("Delete filter"));
    for (int turn = 0; turn < 2; ++turn) {
        u.undo->undo();
        u.undo->redo();
    }
    EXPECT_EQ(ran, QStringList({"apply", "revert", "apply", "revert", "apply"}));
    EXPECT_TRUE(u.undo->undoManager()->canUndo());
    EXPECT_FALSE(watch.expired());

    u.undo->undoManager()->removeAllActions();
    EXPECT_TRUE(watch.expired()) << "the two sides hold each other and are never freed";
}

// MARK: The note on saving

// What the toast says right after the change, once its save landed, and
// after the first retry (which succeeds).
struct SavingCase {
    const char* name;
    bool savesFailAlready;  // an earlier change could not be saved
    bool ownSaveFails;      // the change's own save fails
    bool quiet;             // a change without a toast of its own (noteQuietChange)
    const char* atOnce;
    const char* saved;
    const char* retried;
};

class SavingNoteTest : public ::testing::TestWithParam<SavingCase> {};

TEST_P(SavingNoteTest, TheNoteShowsWhileTheChangeIsNotOnDisk) {
    const SavingCase& c = GetParam();
    UndoAlone u;
    u.settle();
    if (c.savesFailAlready) {
        u.disk->failNextSaves(1);
        u.store->addTask(QStringLiteral("earlier"), u.store->inbox().id, std::nullopt, Priority::p4, {});
        u.settle();
        ASSERT_TRUE(u.saving->unsaved());
    }
    if (c.ownSaveFails)
        u.disk->failNextSaves(1);
    u.retitle(QStringLiteral("b"), c.quiet ? std::nullopt : std::optional(QStringLiteral("Renamed")));
    if (c.quiet)
        u.undo->noteQuietChange(QStringLiteral("Renamed"));
    EXPECT_EQ(u.toast(), QString::fromUtf8(c.atOnce)) << "at once";
    const QUuid shown = u.undo->undoToast() ? u.undo->undoToast()->id : QUuid();
    u.settle();
    EXPECT_EQ(u.toast(), QString::fromUtf8(c.saved)) << "once its save landed";
    if (!shown.isNull() && u.undo->undoToast()) {
        EXPECT_EQ(u.undo->undoToast()->id, shown) << "the same toast, its words brought up to date";
    }
    u.scheduler.advance(2);  // the first retry
    u.settle();
    EXPECT_FALSE(u.saving->unsaved());
    EXPECT_EQ(u.toast(), QString::fromUtf8(c.retried)) << "after the retry";
}

TEST(UndoToasts, SaveAgainsOutcomeShowsWithoutUndo) {
    UndoAlone u;
    u.settle();
    u.saving->saveAgain();
    EXPECT_EQ(u.toast(), SaveRetry::kSavedAgain);
    ASSERT_TRUE(u.undo->undoToast().has_value());
    EXPECT_FALSE(u.undo->undoToast()->allowsUndo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavingNoteTest,
    ::testing::Values(
        SavingCase{"saved", false, false, false, "Renamed", "Renamed", "Renamed"},
        SavingCase{"whileSavesFail", true, false, false, "Renamed. Not saved yet.", "Renamed", "Renamed"},
        SavingCase{"ownSaveFails", false, true, false, "Renamed", "Renamed. Not saved yet.", "Renamed"},
        SavingCase{"quietSaved", false, false, true, "", "", ""},
        SavingCase{"quietWhileSavesFail", true, false, true, "Renamed. Not saved yet.", "Renamed", "Renamed"},
        SavingCase{"quietOwnSaveFails", false, true, true, "", "Renamed. Not saved yet.", "Renamed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
