#include "app/support/ModelRig.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <QVariant>

namespace qiro::test {

// MARK: RecordingJournal

QList<JournaledCompletion> RecordingJournal::read(const QString&) {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void RecordingJournal::write(const QString&, const QList<JournaledCompletion>& entries) {
    std::lock_guard lock(m_mutex);
    m_entries = entries;
    ++m_writes;
}

QList<QUuid> RecordingJournal::ids() const {
    std::lock_guard lock(m_mutex);
    QList<QUuid> out;
    for (const JournaledCompletion& e : m_entries)
        out << e.id;
    return out;
}

int RecordingJournal::writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

// MARK: FakeHandoffs

std::optional<AgentHandoff> FakeHandoffs::draftFlow(const QUuid& taskID) const {
    const auto it = drafts.constFind(taskID);
    if (it == drafts.cend())
        return std::nullopt;
    return *it;
}

void FakeHandoffs::removeDraftFinishedDone(const QUuid& taskID) {
    const auto it = drafts.find(taskID);
    if (it == drafts.end())
        return;
    if (const AgentHandoff::Outcome* outcome = it->outcome(); outcome && outcome->as<AgentHandoff::Outcome::Done>())
        drafts.erase(it);
}

// MARK: ModelRig

ModelRig::ModelRig() {
    start({});
}

ModelRig::ModelRig(Options options) {
    start(std::move(options));
}

void ModelRig::start(Options options) {
    if (!options.document.projects.isEmpty())
        disk->put(kRigStoreFile, options.document);
    store = std::make_unique<Store>(kRigStoreFile, CivilCalendar(QStringLiteral("UTC")),
                                    std::make_shared<InMemoryOpener>(disk), nullptr, [this] { return clock; });
    store->setCompletionJournal(journal);
    AppModel::Services services;
    services.scheduler = scheduler;
    if (!options.listPage)
        services.page = page;
    // The model's own hand-off state when asked for, or when the test gives the run routes.
    if (!options.modelHandoffState && !options.runs) {
        services.handoffs = handoffs;
        services.handoffInputs = inputs;
    }
    services.runs = options.runs;
    services.clipboard = clipboard;
    services.linkOpener = links;
    services.viewPreferenceFiles = options.viewPreferenceFiles;
    services.router = options.router;
    services.talk = options.talk;
    services.searchExecutor = options.searchExecutor;
    services.routerChatURL = options.routerChatURL;
    services.linkBriefEdit = options.linkBriefEdit;
    services.readSetting = options.readSetting ? options.readSetting : [](const QString&) { return QVariant(); };
    model = std::make_unique<AppModel>(*store, options.viewsFile, services);
}

ModelRig::~ModelRig() {
    model.reset();
    store.reset();
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

QUuid ModelRig::addTask(const QString& title, std::optional<QUuid> parent, std::optional<QUuid> projectID) {
    QUuid project = projectID.value_or(store->inbox().id);
    if (parent) {
        if (const std::optional<TaskItem> p = store->task(*parent))
            project = p->projectID();
    }
    const qsizetype order = store->snapshot().tasks.size();
    const TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, project, parent, {}, std::nullopt, clock,
                     double(order), double(order));
    EXPECT_TRUE(store->insertTask(t)) << title.toStdString();
    return t.id();
}

QUuid ModelRig::addTask(const QString& title, const std::function<void(TaskItem&)>& edit) {
    const qsizetype order = store->snapshot().tasks.size();
    TaskItem t(QUuid::createUuid(), title, QString(), Priority::p4, store->inbox().id, std::nullopt, {}, std::nullopt,
               clock, double(order), double(order));
    edit(t);
    EXPECT_TRUE(store->insertTask(t)) << title.toStdString();
    return t.id();
}

QUuid ModelRig::addProject(const QString& name) {
    return store->addProject(name, ProjectColor::blue).id;
}

void ModelRig::addComment(const QUuid& taskID, const QString& body) {
    store->addComment(body, taskID, std::nullopt, Comment::Author::user);
}

void ModelRig::addReminder(const QUuid& taskID, std::int64_t minutesBefore) {
    store->addReminder(Reminder::Kind::relative(minutesBefore), taskID, false);
}

TaskItem ModelRig::task(const QUuid& id) const {
    const std::optional<TaskItem> t = store->task(id);
    EXPECT_TRUE(t.has_value()) << "no task " << id.toString().toStdString();
    return t.value_or(TaskItem());
}

void ModelRig::advance(double seconds) {
    clock = Instant{clock.secondsSince2001 + seconds};
    scheduler->advance(seconds);
}

void ModelRig::settle() {
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
    storeWriterQueue().sync();
}

QString ModelRig::undoName() const {
    return model->undoToasts()->undoManager()->undoActionName();
}

}  // namespace qiro::test
