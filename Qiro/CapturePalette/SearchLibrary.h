#pragma once
// The application model's cache of the search index and the label list, one
// build per store revision. A build runs on the background executor over value
// copies of the store's lists; every caller that asks while that revision is
// current shares it. A store change is noticed only at the next request (the
// revisions differ); nothing rebuilds in the background. A build that finishes
// after the store moved on still answers its callers but is never kept.
//
// Main thread only, except `build`, which is pure. Answers come back on the
// main thread through a queued call guarded by the library and the caller's
// context object: a caller that is gone is not called.

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/TaskSearch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class Store;

// Runs work off the main thread. The default is our work pool (WorkPool.h);
// tests hold jobs back and run them in the order they choose.
class BackgroundExecutor {
public:
    virtual ~BackgroundExecutor() = default;
    virtual void run(std::function<void()> job) = 0;
    static std::shared_ptr<BackgroundExecutor> threadPool();
};

// Hands `deliver` to the main thread (the thread of `context`) after a job;
// dropped when `context` is gone by then.
void postToMain(QObject* context, std::function<void()> deliver);

class SearchLibrary final : public QObject {
    Q_OBJECT

public:
    struct Contents {
        TaskSearch index;
        QStringList labels;
    };
    using ContentsPtr = std::shared_ptr<const Contents>;

    explicit SearchLibrary(std::shared_ptr<BackgroundExecutor> executor = {}, QObject* parent = nullptr);

    // Calls `done` on the main thread with the contents of the store's current
    // revision: at once-in-a-later-turn when kept, else when the shared build
    // finishes. Not called when `context` is gone by then.
    void index(const Store& store, QObject* context, std::function<void(ContentsPtr)> done);

    // The build itself (pure, any thread): the labels are the store's label
    // names plus those of open tasks of active projects (the Inbox counts as
    // active even when archived), each once, in localized case-insensitive
    // order; the index covers every task, project and comment.
    static Contents build(const QList<TaskItem>& tasks, const QList<Project>& projects,
                          const QStringList& labelNames, const QList<Comment>& comments);

    // For tests and benchmarks.
    int buildsStarted() const { return m_buildsStarted; }
    std::optional<quint64> builtRevision() const;
    std::optional<quint64> buildingRevision() const;
    const std::shared_ptr<BackgroundExecutor>& executor() const { return m_executor; }

private:
    struct Job {
        quint64 revision = 0;
        QList<std::pair<QPointer<QObject>, std::function<void(ContentsPtr)>>> waiters;
    };
    void finish(const std::shared_ptr<Job>& job, ContentsPtr contents);

    std::shared_ptr<BackgroundExecutor> m_executor;
    std::optional<std::pair<quint64, ContentsPtr>> m_built;
    std::shared_ptr<Job> m_building;
    int m_buildsStarted = 0;
};

}  // namespace qiro
