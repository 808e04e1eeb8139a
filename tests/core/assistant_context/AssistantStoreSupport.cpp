#include "AssistantStoreSupport.h"

#include <QCoreApplication>

namespace qiro::assistanttest {

namespace {
const QString kFile = QStringLiteral("/data/Qiro/store.json");
}

CivilCalendar calendar() {
    return CivilCalendar(kZone, 2);
}

Instant at(int year, int month, int day, int hour, int minute) {
    return calendar().instant(CivilDate{year, month, day}, hour, minute);
}

AssistantStore::AssistantStore() {
    doc.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
}

void AssistantStore::open() {
    storeWriterQueue().sync();
    m_disk->put(kFile, doc);
    store = std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(m_disk), nullptr,
                                    [this] { return now; });
}

void AssistantStore::TearDown() {
    store.reset();
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

QUuid AssistantStore::addProject(const QString& name, std::optional<QUuid> parent, bool archived) {
    Project p(QUuid::createUuid(), name, ProjectColor::blue, m_order++, false, false, parent);
    if (archived) p.archived = true;
    doc.projects.append(p);
    return p.id;
}

QUuid AssistantStore::addSection(const QUuid& projectID, const QString& name) {
    const ProjectSection s(QUuid::createUuid(), projectID, name, m_order++, false);
    doc.sections.append(s);
    return s.id;
}

QUuid AssistantStore::addTask(const QString& title, const QUuid& projectID, std::optional<QUuid> parent) {
    const double order = m_order++;
    const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, projectID, parent, {}, std::nullopt,
                     at(2025, 3, 1), order, order);
    doc.tasks.append(t);
    return t.id();
}

TaskItem& AssistantStore::task(const QUuid& id) {
    for (TaskItem& t : doc.tasks)
        if (t.id() == id) return t;
    ADD_FAILURE() << "no task";
    return doc.tasks.front();
}

Project& AssistantStore::project(const QUuid& id) {
    for (Project& p : doc.projects)
        if (p.id == id) return p;
    ADD_FAILURE() << "no project";
    return doc.projects.front();
}

Due AssistantStore::dueOn(Instant date, bool hasTime) {
    return Due(date, hasTime, QString(), false);
}

QStringList AssistantStore::titles(const QList<TaskItem>& tasks) const {
    QStringList out;
    for (const TaskItem& t : tasks) out.append(t.content());
    return out;
}

}  // namespace qiro::assistanttest
