#include "StoreOpsSupport.h"

#include "QiroCore/Foundation/Text.h"

#include <QCoreApplication>

namespace qiro::opstest {

CivilCalendar calendar(const QString& zone) {
    return CivilCalendar(zone, 2);
}

Instant at(int year, int month, int day, int hour, int minute, const QString& zone) {
    return calendar(zone).instant(CivilDate{year, month, day}, hour, minute);
}

Project project(const QString& name, std::optional<QUuid> parent, double order) {
    return Project(QUuid::createUuid(), name, ProjectColor::blue, order, false, false, parent);
}

Project archived(Project p) {
    p.archived = true;
    return p;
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

ProjectSection section(const QUuid& projectID, const QString& name, double order) {
    return ProjectSection(QUuid::createUuid(), projectID, name, order, false);
}

Comment comment(const QUuid& taskID, const QString& body, Instant when, Comment::Author author) {
    return Comment(QUuid::createUuid(), taskID, body, author, when);
}

TaskResult result(const QString& body) {
    return TaskResult(TaskResult::Kind::summary, QStringLiteral("note"), body, std::nullopt, std::nullopt,
                      at(2025, 3, 10), std::nullopt, std::nullopt);
}

void StoreFixture::open(const QString& zone) {
    storeWriterQueue().sync();  // an earlier store's writes land before the new document
    disk->put(kFile, doc);
    store = std::make_unique<Store>(kFile, calendar(zone), std::make_shared<InMemoryOpener>(disk), nullptr,
                                    [this] { return clockNow; });
    saves = 0;
    announcements = 0;
    store->setOnChange([this] { ++saves; });
    QObject::connect(store.get(), &Store::snapshotChanged, [this] { ++announcements; });
}

void StoreFixture::TearDown() {
    store.reset();
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

TaskItem StoreFixture::stored(const QUuid& id) const {
    const std::optional<TaskItem> t = store->task(id);
    EXPECT_TRUE(t.has_value()) << "no task " << id.toString().toStdString();
    return t.value_or(TaskItem());
}

Project StoreFixture::storedProject(const QUuid& id) const {
    const std::optional<Project> p = store->project(id);
    EXPECT_TRUE(p.has_value()) << "no project " << id.toString().toStdString();
    return p.value_or(Project());
}

ProjectSection StoreFixture::storedSection(const QUuid& id) const {
    for (const ProjectSection& s : snap().sections) {
        if (s.id == id)
            return s;
    }
    ADD_FAILURE() << "no section " << id.toString().toStdString();
    return {};
}

bool StoreFixture::hasSection(const QUuid& id) const {
    for (const ProjectSection& s : snap().sections) {
        if (s.id == id)
            return true;
    }
    return false;
}

bool StoreFixture::indexIsFresh() const {
    return store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar()));
}

void StoreFixture::expectUnchanged(const Mark& before) const {
    EXPECT_EQ(store->revision(), before.revision) << "the revision moved";
    EXPECT_EQ(saves, before.saves) << "a save was scheduled";
}

QStringList names(const QList<Project>& projects) {
    QStringList out;
    for (const Project& p : projects)
        out.append(p.name);
    return out;
}

QStringList names(const QList<ProjectSection>& sections) {
    QStringList out;
    for (const ProjectSection& s : sections)
        out.append(s.name);
    return out;
}

QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks)
        out.append(t.content());
    return out;
}

}  // namespace qiro::opstest
