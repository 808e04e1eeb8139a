#include "Qiro/CapturePalette/SearchLibrary.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/WorkPool.h"

#include <QMetaObject>
#include <QRunnable>
#include <QSet>

#include <algorithm>

namespace qiro {

namespace {

class ThreadPoolExecutor final : public BackgroundExecutor {
public:
    void run(std::function<void()> job) override {
        workPool().start(std::move(job));
    }
};

}  // namespace

std::shared_ptr<BackgroundExecutor> BackgroundExecutor::threadPool() {
    static const std::shared_ptr<BackgroundExecutor> pool = std::make_shared<ThreadPoolExecutor>();
    return pool;
}

void postToMain(QObject* context, std::function<void()> deliver) {
    QPointer<QObject> guard(context);
    // A queued call to a deleted receiver is discarded by Qt; the guard also
    // covers a receiver deleted while the call waits in the queue.
    QMetaObject::invokeMethod(
        context,
        [guard, deliver = std::move(deliver)] {
            if (guard)
                deliver();
        },
        Qt::QueuedConnection);
}

SearchLibrary::SearchLibrary(std::shared_ptr<BackgroundExecutor> executor, QObject* parent)
    : QObject(parent), m_executor(executor ? std::move(executor) : BackgroundExecutor::threadPool()) {}

void SearchLibrary::index(const Store& store, QObject* context, std::function<void(ContentsPtr)> done) {
    const quint64 revision = store.revision();
    QPointer<QObject> caller(context);
    if (m_built && m_built->first == revision) {
        ContentsPtr contents = m_built->second;
        postToMain(this, [caller, done = std::move(done), contents] {
            if (caller)
                done(contents);
        });
        return;
    }
    if (m_building && m_building->revision == revision) {
        m_building->waiters.append({caller, std::move(done)});
        return;
    }
    // A newer revision: the older build runs on for its own callers.
    auto job = std::make_shared<Job>();
    job->revision = revision;
    job->waiters.append({caller, std::move(done)});
    m_building = job;
    ++m_buildsStarted;

    const Snapshot& snapshot = store.snapshot();
    QPointer<SearchLibrary> self(this);
    m_executor->run([self, job, tasks = snapshot.tasks, projects = snapshot.projects,
                     comments = snapshot.comments, labels = store.labels()] {
        auto contents = std::make_shared<const Contents>(build(tasks, projects, labels, comments));
        if (!self)
            return;
        postToMain(self.data(), [self, job, contents] {
            if (self)
                self->finish(job, contents);
        });
    });
}

void SearchLibrary::finish(const std::shared_ptr<Job>& job, ContentsPtr contents) {
    if (m_building == job) {
        m_building.reset();
        m_built = std::make_pair(job->revision, contents);
    }
    for (const auto& [caller, done] : std::as_const(job->waiters)) {
        if (caller)
            done(contents);
    }
}

SearchLibrary::Contents SearchLibrary::build(const QList<TaskItem>& tasks, const QList<Project>& projects,
                                             const QStringList& labelNames, const QList<Comment>& comments) {
    QSet<QUuid> active;
    for (const Project& project : projects) {
        if (!project.archived.value_or(false) || project.isInbox)
            active.insert(project.id);
    }
    QStringList labels = labelNames;
    QSet<QString> seen(labelNames.cbegin(), labelNames.cend());
    for (const TaskItem& task : tasks) {
        if (task.isCompleted() || !active.contains(task.projectID()))
            continue;
        for (const QString& label : task.labels()) {
            if (!seen.contains(label)) {
                seen.insert(label);
                labels.append(label);
            }
        }
    }
    std::stable_sort(labels.begin(), labels.end(), text::localizedLess);
    return Contents{TaskSearch::build(tasks, projects, comments), std::move(labels)};
}

std::optional<quint64> SearchLibrary::builtRevision() const {
    return m_built ? std::optional<quint64>(m_built->first) : std::nullopt;
}

std::optional<quint64> SearchLibrary::buildingRevision() const {
    return m_building ? std::optional<quint64>(m_building->revision) : std::nullopt;
}

}  // namespace qiro
