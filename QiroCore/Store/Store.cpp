#include "QiroCore/Store/Store.h"

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/StoreLocation.h"
#include "QiroCore/Store/StoreWriterLink.h"

#include <QThread>

namespace qiro {

Store::Store(std::optional<QString> storeFile, CivilCalendar calendar, std::shared_ptr<StoreOpener> opener,
             std::shared_ptr<StoreFileSystem> files, std::function<Instant()> now, QObject* parent)
    : QObject(parent),
      m_opener(std::move(opener)),
      m_files(files ? std::move(files) : StoreFileSystem::live()),
      m_now(now ? std::move(now) : [] { return SystemClock().now(); }),
      m_calendar(std::move(calendar)),
      m_fileURL(std::move(storeFile)),
      m_link(std::make_shared<WriterLink>(this)) {
    open();
}

Store::~Store() {
    // Writes already handed to the queue still run; their outcomes are dropped.
    m_link->detach();
    // The persistence closes its files on the queue after those writes. When no
    // queued write holds it any more, waiting for that close leaves no open
    // connection (and no "-wal"/"-shm") at exit; a write still holding it closes
    // them when it ends.
    if (m_persistence) {
        const bool last = m_persistence.use_count() == 1;
        m_persistence.reset();
        if (last)
            storeWriterQueue().sync();
    }
}

QString Store::defaultFileURL() {
    return resolveStoreLocation().storeFile;
}

// MARK: Document and observation

void Store::setSnapshot(Snapshot snapshot) {
    if (snapshot == m_snapshot) {
        m_snapshot = std::move(snapshot);
        ++m_revision;
        return;
    }
    change([&](Snapshot& s) { s = std::move(snapshot); });
}

void Store::endOneChange() {
    if (--m_oneChangeDepth > 0 || !m_oneChangeMade)
        return;
    m_oneChangeMade = false;
    Q_EMIT snapshotChanged();
}

void Store::writeTask(qsizetype pos, TaskItem task) {
    // The index follows inside the observed change: listeners of
    // snapshotChanged read through it at once.
    change([&](Snapshot& s) {
        s.tasks[pos] = std::move(task);
        m_index.refresh(s.tasks.at(pos), m_calendar);
    });
}

void Store::appendTask(const TaskItem& task) {
    // Filed inside the observed change: listeners of snapshotChanged read
    // through the index at once (and keep what they read for the revision).
    change([&](Snapshot& s) {
        s.tasks.append(task);
        m_index.insert(s.tasks.constLast(), s.tasks.size() - 1, m_calendar);
    });
}

void Store::rebuildIndex() {
    m_index = StoreIndex::build(m_snapshot, m_calendar);
}

void Store::replaceDocument(Snapshot snapshot) {
    if (snapshot == m_snapshot) {
        setSnapshot(std::move(snapshot));
        rebuildIndex();
        return;
    }
    // Rebuilt inside the observed change, so a listener of snapshotChanged
    // never looks a task up through the old document's positions.
    change([&](Snapshot& s) {
        s = std::move(snapshot);
        m_index = StoreIndex::build(s, m_calendar);
    });
}

void Store::setStorageError(std::optional<StorageError> error) {
    if (error == m_storageError)
        return;
    m_storageError = std::move(error);
    Q_EMIT storageErrorChanged();
}

void Store::setSavingDisabled(bool disabled) {
    if (disabled == m_savingDisabled)
        return;
    m_savingDisabled = disabled;
    Q_EMIT savingDisabledChanged();
}

void Store::requireMainThread() const {
    // A store is confined to its thread; a call from elsewhere is a programming error.
    if (Q_UNLIKELY(QThread::currentThread() != thread()))
        qFatal("Store called off the thread it lives on");
}

// MARK: Lookups

std::optional<TaskItem> Store::task(const QUuid& id) const {
    requireMainThread();
    const std::optional<qsizetype> pos = m_index.position.find(id);
    if (!pos)
        return std::nullopt;
    return m_snapshot.tasks.at(*pos);
}

std::optional<Project> Store::project(const QUuid& id) const {
    for (const Project& p : m_snapshot.projects) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

std::optional<ProjectSection> Store::section(const QUuid& id) const {
    for (const ProjectSection& s : m_snapshot.sections) {
        if (s.id == id)
            return s;
    }
    return std::nullopt;
}

const Project& Store::inbox() const {
    for (const Project& p : m_snapshot.projects) {
        if (p.isInbox)
            return p;
    }
    // Unreachable while the store keeps its Inbox invariant.
    static const Project fallback(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    return fallback;
}

// MARK: Clock

Instant Store::now() const {
    return m_now();
}

void Store::setNow(std::function<Instant()> now) {
    m_now = std::move(now);
    Q_EMIT nowChanged();
}

Store::Clock Store::clock() const {
    const Instant n = m_now();
    return Clock{n, m_calendar.startOfDay(n)};
}

bool Store::isOverdue(const TaskItem& task) const {
    const auto& due = task.due();
    if (!due || task.isCompleted())
        return false;
    const Clock c = clock();
    if (due->hasTime)
        return due->date < c.now;
    return due->date < c.today;
}

DueKey dueKey(const TaskItem& task) {
    const auto& due = task.due();
    return DueKey{due ? due->date.secondsSince2001 : std::numeric_limits<double>::infinity(),
                  rawValue(task.priority()), task.childOrder()};
}

}  // namespace qiro
