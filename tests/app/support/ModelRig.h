#pragma once
// A store in memory with a pinned clock and a recording completion journal,
// and an application model over it on a manual scheduler, with a fake page
// and fake hand-off state. Time moves only through `advance`, which moves the
// scheduler and the store's clock together.

#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/CapturePalette/SearchLibrary.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "app/support/PageFakes.h"
#include "app/support/RowFakes.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/PendingCompletionJournal.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QUrl>

namespace qiro::test {

inline const QString kRigStoreFile = QStringLiteral("/rig/store.json");

// The journal in memory: what it holds now and how often it was written.
// Thread-safe (the store writes it on its writer queue).
class RecordingJournal final : public PendingCompletionJournal {
public:
    QList<JournaledCompletion> read(const QString& storeFile) override;
    void write(const QString& storeFile, const QList<JournaledCompletion>& entries) override;
    // The task ids the journal holds, in its order.
    QList<QUuid> ids() const;
    int writes() const;

private:
    mutable std::mutex m_mutex;
    QList<JournaledCompletion> m_entries;
    int m_writes = 0;
};

// A page that shows exactly the tasks of `order`, in that order.
class FakePage final : public CurrentPageTasks {
public:
    QList<QUuid> order;
    QList<QUuid> marksUpdated;

    bool shows(const QUuid& taskID) const override { return order.contains(taskID); }
    QList<QUuid> taskOrder() const override { return order; }
    void updatePageMark(const QUuid& taskID) override { marksUpdated << taskID; }
};

// Hand-off drafts and sample rows set by the test; records what was held and given back.
class FakeHandoffs final : public CompletionHandoffs {
public:
    QHash<QUuid, AgentHandoff> drafts;
    QSet<QUuid> doneSampleRows;
    QList<std::pair<QUuid, bool>> held;  // (task, forever)
    QList<QUuid> released;

    std::optional<AgentHandoff> draftFlow(const QUuid& taskID) const override;
    void removeDraftFinishedDone(const QUuid& taskID) override;
    void holdForCompletion(const QUuid& taskID, bool forever) override { held.append({taskID, forever}); }
    void releaseHolds(const QUuid& taskID) override { released << taskID; }
    bool removeDoneSampleRow(const QUuid& taskID) override { return doneSampleRows.remove(taskID); }
};

class ModelRig {
public:
    struct Options {
        Snapshot document;                      // what the store opens (none: a new store)
        std::optional<QString> viewsFile;       // the view-preferences file
        std::function<QVariant(const QString&)> readSetting;  // none: no stored defaults
        std::shared_ptr<StoreFileSystem> viewPreferenceFiles; // none: the real file system
        // Given: the model keeps its own hand-off state (as modelHandoffState)
        // over these run routes.
        std::shared_ptr<HandoffRuns> runs;
        bool modelHandoffState = false;  // the model's own hand-off state instead of the fakes
        bool listPage = false;  // the model's own page order (the list pages') instead of `page`
        RouterSettings::Services router;                      // the connection card's services
        TalkServices talk;                                    // the conversation's services
        std::shared_ptr<BackgroundExecutor> searchExecutor;   // none: Qt's global thread pool
        std::optional<QUrl> routerChatURL;                    // brief edits' OpenRouter endpoint
        std::function<QCoro::Task<BriefEdit>(QString, QString, QString, CancelToken)> linkBriefEdit;
    };

    ModelRig();
    explicit ModelRig(Options options);
    ~ModelRig();
    ModelRig(const ModelRig&) = delete;
    ModelRig& operator=(const ModelRig&) = delete;

    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<RecordingJournal> journal = std::make_shared<RecordingJournal>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<FakePage> page = std::make_shared<FakePage>();
    std::shared_ptr<FakeHandoffs> handoffs = std::make_shared<FakeHandoffs>();
    std::shared_ptr<FakeHandoffInputs> inputs = std::make_shared<FakeHandoffInputs>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeLinkOpener> links = std::make_shared<FakeLinkOpener>();
    Instant clock{800'000'000};  // 2026-05-09, a Saturday
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;

    // MARK: Verbs

    // A task stored at once (in the Inbox unless a project is given); its id.
    QUuid addTask(const QString& title, std::optional<QUuid> parent = std::nullopt,
                  std::optional<QUuid> projectID = std::nullopt);
    // The same, with the task prepared by `edit` first (due, result, status...).
    QUuid addTask(const QString& title, const std::function<void(TaskItem&)>& edit);
    QUuid addProject(const QString& name);
    void addComment(const QUuid& taskID, const QString& body);
    void addReminder(const QUuid& taskID, std::int64_t minutesBefore);
    // The stored task (an empty task, and a test failure, when there is none).
    TaskItem task(const QUuid& id) const;
    bool exists(const QUuid& id) const { return store->task(id).has_value(); }
    // Moves the scheduler and the store's clock on by `seconds`.
    void advance(double seconds);
    // Lets queued saves and journal writes land.
    void settle();
    // The undo manager's newest undo step name, "" for none.
    QString undoName() const;

private:
    void start(Options options);
};

// Options of a rig whose model keeps its own page order (the list pages').
inline ModelRig::Options listPageOptions(Snapshot document = {}) {
    ModelRig::Options options;
    options.document = std::move(document);
    options.listPage = true;
    return options;
}

// `options` with the model keeping its own hand-off state (not the fakes').
inline ModelRig::Options ownHandoffStateOptions(ModelRig::Options options = {}) {
    options.modelHandoffState = true;
    return options;
}

}  // namespace qiro::test
