#include "TaskOpsSupport.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Text.h"

#include <QCoreApplication>
#include <QLocale>

namespace qiro::taskstest {

CivilCalendar calendar(const QString& zone) {
    return CivilCalendar(zone, 2);
}

Instant at(int year, int month, int day, int hour, int minute, const QString& zone) {
    return calendar(zone).instant(CivilDate{year, month, day}, hour, minute);
}

Project project(const QString& name) {
    return Project(QUuid::createUuid(), name, ProjectColor::blue, 1, false, false);
}

TaskItem task(const QUuid& projectID, const QString& title, std::optional<QUuid> parent, double childOrder) {
    return TaskItem(QUuid::createUuid(), title, QString(), Priority::p4, projectID, parent, {}, std::nullopt,
                    at(2025, 3, 1), childOrder, childOrder);
}

TaskItem completed(TaskItem t, Instant when) {
    t.setCompletedAt(when);
    t.setStatus(TaskStatus::done);
    return t;
}

TaskItem due(TaskItem t, Instant date, bool hasTime, const QString& words, bool recurring) {
    t.setDue(Due(date, hasTime, words, recurring));
    return t;
}

ProjectSection section(const QUuid& projectID, const QString& name, double order) {
    return ProjectSection(QUuid::createUuid(), projectID, name, order, false);
}

QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks)
        out.append(t.content());
    return out;
}

// MARK: FakeJournal

QList<JournaledCompletion> FakeJournal::read(const QString& storeFile) {
    std::lock_guard lock(m_mutex);
    if (m_failReads)
        throw Error(QStringLiteral("The journal is damaged."), QStringLiteral("simulated read failure"));
    return m_files.value(storeFile);
}

void FakeJournal::write(const QString& storeFile, const QList<JournaledCompletion>& entries) {
    std::lock_guard lock(m_mutex);
    if (m_failWrites)
        throw Error(QStringLiteral("The disk is full."), QStringLiteral("simulated write failure"));
    ++m_writes;
    if (entries.isEmpty())
        m_files.remove(storeFile);
    else
        m_files.insert(storeFile, entries);
}

std::optional<QList<JournaledCompletion>> FakeJournal::file(const QString& storeFile) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_files.constFind(storeFile);
    if (it == m_files.cend())
        return std::nullopt;
    return *it;
}

void FakeJournal::put(const QList<JournaledCompletion>& entries, const QString& storeFile) {
    std::lock_guard lock(m_mutex);
    m_files.insert(storeFile, entries);
}

void FakeJournal::failWrites(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failWrites = fail;
}

void FakeJournal::failReads(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failReads = fail;
}

int FakeJournal::writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

// MARK: Fixture

QUuid TaskStoreTest::addProject(const QString& name) {
    const Project p = project(name);
    doc.projects.append(p);
    return p.id;
}

QUuid TaskStoreTest::addTask(const QUuid& projectID, const QString& title, std::optional<QUuid> parent,
                             double childOrder) {
    return addTask(task(projectID, title, parent, childOrder));
}

QUuid TaskStoreTest::addTask(TaskItem t) {
    doc.tasks.append(t);
    return t.id();
}

QUuid TaskStoreTest::addSection(const QUuid& projectID, const QString& name, double order) {
    const ProjectSection s = section(projectID, name, order);
    doc.sections.append(s);
    return s.id;
}

void TaskStoreTest::open(const QString& zone) {
    storeWriterQueue().sync();  // an earlier store's writes land before the new document
    disk->put(kFile, doc);
    start(calendar(zone));
}

void TaskStoreTest::reopen() {
    store->save();
    store.reset();
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
    start(calendar());
}

void TaskStoreTest::start(const CivilCalendar& storeCalendar) {
    store = std::make_unique<Store>(kFile, storeCalendar, std::make_shared<InMemoryOpener>(disk), nullptr,
                                    [this] { return clockNow; });
    store->setCompletionJournal(journal);
    saves = 0;
    announcements = 0;
    store->setOnChange([this] { ++saves; });
    QObject::connect(store.get(), &Store::snapshotChanged, [this] { ++announcements; });
}

void TaskStoreTest::TearDown() {
    store.reset();
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

TaskItem TaskStoreTest::stored(const QUuid& id) const {
    const std::optional<TaskItem> t = store->task(id);
    EXPECT_TRUE(t.has_value()) << "no task " << id.toString().toStdString();
    return t.value_or(TaskItem());
}

bool TaskStoreTest::indexIsFresh() const {
    return store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar()));
}

bool TaskStoreTest::treesHoldTogether() const {
    QHash<QUuid, QUuid> sectionProject;
    for (const ProjectSection& s : snap().sections)
        sectionProject.insert(s.id, s.projectID);
    for (const TaskItem& t : snap().tasks) {
        if (t.parentID()) {
            const std::optional<TaskItem> parent = store->task(*t.parentID());
            if (!parent || parent->projectID() != t.projectID())
                return false;
        }
        if (t.sectionID() && sectionProject.value(*t.sectionID()) != t.projectID())
            return false;
    }
    return true;
}

void TaskStoreTest::expectUnchanged(const Mark& before) const {
    EXPECT_EQ(store->revision(), before.revision) << "no observed change expected";
    EXPECT_EQ(saves, before.saves) << "no change step expected";
}

}  // namespace qiro::taskstest
