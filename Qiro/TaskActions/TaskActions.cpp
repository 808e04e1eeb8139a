// What a person does to tasks from the rows, the list keys and the task
// menu: each change is one named Undo step; a refused action changes nothing.

#include "Qiro/TaskActions/TaskActions.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/LinkOpener.h"
#include "Qiro/Platform/TaskClipboard.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Base/TaskLink.h"
#include "Qiro/TaskActions/TaskMenuModel.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace qiro {

namespace {

QList<QUuid> idsOf(const QStringList& texts) {
    QList<QUuid> ids;
    for (const QString& text : texts)
        if (const std::optional<QUuid> id = idFromText(text)) ids.append(*id);
    return ids;
}

}  // namespace

TaskActions::TaskActions(Store& store, Features features, std::shared_ptr<TaskClipboard> clipboard,
                         std::shared_ptr<LinkOpener> linkOpener, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_features(features),
      m_clipboard(std::move(clipboard)),
      m_linkOpener(std::move(linkOpener)) {}

TaskActions::~TaskActions() = default;

std::optional<QUuid> TaskActions::openTask() const {
    return m_features.navigator.openTask();
}

// MARK: Task links

QUrl TaskActions::taskLink(const QUuid& taskID) {
    return QUrl(qiro::taskLink(taskID));
}

std::optional<QUuid> TaskActions::taskIDInLink(const QString& text) {
    // Exact, case-sensitive scheme and host on the text itself: QUrl (and so
    // taskIdFromLink) would lower-case both.
    if (!text.startsWith(QLatin1String("kiv://task/"))) return std::nullopt;
    return taskIdFromLink(text);
}

bool TaskActions::openTaskLink(const QString& url) {
    const std::optional<QUuid> id = taskIDInLink(url);
    if (!id) return false;
    const std::optional<TaskItem> task = m_store.task(*id);
    if (!task) return false;
    m_features.navigator.showPage(Destination::project(task->projectID()));
    m_features.requests.revealTask(*id);
    Q_EMIT openInPaneRequested(*id);
    return true;
}

void TaskActions::copyTaskLinks(const QUuid& taskID) {
    if (!m_store.task(taskID)) return;
    m_clipboard->putLink(taskLink(taskID));
}

// MARK: Sections, selection and order

void TaskActions::moveTasksToSection(const QSet<QUuid>& ids, const QUuid& sectionID, const QUuid& projectID) {
    bool known = false;
    for (const ProjectSection& section : m_store.sectionsIncludingNone(projectID, false))
        known = known || section.id == sectionID;
    if (!known || ids.isEmpty()) return;
    m_features.undo.undoableEdit(QStringLiteral("Move tasks to section"), std::nullopt, [&] {
        m_store.moveTasksToProject(ids, projectID);
        const QList<TaskItem> moved = m_store.tasksInPageOrder(QList<QUuid>(ids.cbegin(), ids.cend()));
        for (const TaskItem& task : moved) {
            if (task.parentID()) continue;  // subtasks follow their parents
            const qsizetype end = m_store.snapshot().tasks.size();
            m_store.moveTaskToSection(task.id(), sectionID, end);
        }
    });
}

std::optional<QUuid> TaskActions::extendSelection(int offset) {
    return m_features.selection.extendSelection(m_features.navigator.pageTaskOrder(), offset);
}

bool TaskActions::isReorderSibling(const TaskItem& a, const TaskItem& b) {
    if (a.projectID() != b.projectID() || a.parentID() != b.parentID()) return false;
    return a.parentID() || a.sectionID() == b.sectionID();
}

bool TaskActions::rowsReorderable() const {
    return m_features.page.rowsReorderable();
}

bool TaskActions::reorderTask(const QUuid& taskID, int offset) {
    const PageViewOptions options = m_features.page.effectiveViewOptions();
    if (options.hasActiveFilters() || options.sort != PageViewOptions::Sort::manual ||
        options.grouping != PageViewOptions::Grouping::none)
        return false;
    const Destination page = m_features.navigator.page();
    if (m_features.page.savedFilterForDestination().has_value() || page.kind() == Destination::Kind::start) return false;
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task) return false;
    double TaskFields::*key = page.kind() == Destination::Kind::today ? &TaskFields::dayOrder : &TaskFields::childOrder;
    QList<TaskItem> siblings;
    for (const QUuid& id : m_features.navigator.pageTaskOrder())
        if (const std::optional<TaskItem> candidate = m_store.task(id);
            candidate && isReorderSibling(*candidate, *task))
            siblings.append(*candidate);
    qsizetype i = -1;
    for (qsizetype k = 0; k < siblings.size(); ++k)
        if (siblings.at(k).id() == taskID) i = k;
    if (i < 0) return false;
    const qsizetype j = i + offset;
    if (j < 0 || j >= siblings.size()) return false;
    const qsizetype insertion = offset > 0 ? i + offset + 1 : i + offset;
    m_features.undo.undoableEdit(QStringLiteral("Reorder task"), std::nullopt,
                                 [&] { m_store.moveTask({taskID}, siblings, insertion, key); });
    return true;
}

// MARK: Row clicks and the side pane

void TaskActions::rowClicked(const QString& taskID, int modifiers, bool calendarRail) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id || !m_store.task(*id)) return;
    Selection& selection = m_features.selection;
    // In the calendar rail a plain click makes the task current only while none is open.
    if (selection.click(m_features.navigator.pageTaskOrder(), *id, Qt::KeyboardModifiers(modifiers),
                        !calendarRail || !m_features.navigator.openTask()))
        Q_EMIT openInPaneRequested(*id);
}

void TaskActions::startSubtaskEntry(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted()) return;
    Q_EMIT openInPaneRequested(taskID);
    m_features.selection.setSubtaskEditRequest(taskID);
}

void TaskActions::editTaskTitle(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id || !m_store.task(*id)) return;
    m_features.selection.setSelectedTask(*id);
    m_features.selection.setEditingTask(*id);
}

void TaskActions::editTaskLabels(const QUuid& taskID) {
    if (!m_store.task(taskID)) return;
    Q_EMIT openInPaneRequested(taskID);
    // The field line of the open task answers this request with its label editor.
    m_features.fieldEdits.requestFieldEdit(taskID, QStringLiteral("label"));
}

// MARK: Structure and fields from the menu

bool TaskActions::indentTask(const QUuid& taskID) {
    return m_features.undo.undoableEdit(QStringLiteral("Indent task"), std::nullopt,
                                        [&] { return m_store.indent(taskID); });
}

bool TaskActions::outdentTask(const QUuid& taskID) {
    return m_features.undo.undoableEdit(QStringLiteral("Outdent task"), std::nullopt,
                                        [&] { return m_store.outdent(taskID); });
}

std::optional<QUuid> TaskActions::duplicateTask(const QUuid& taskID) {
    const std::optional<TaskItem> copy = m_features.undo.undoableEdit(QStringLiteral("Duplicate task"), std::nullopt,
                                                                      [&] { return m_store.duplicateTask(taskID); });
    return copy ? std::optional<QUuid>(copy->id()) : std::nullopt;
}

bool TaskActions::reparentTask(const QUuid& taskID, const std::optional<QUuid>& parentID) {
    return m_features.undo.undoableEdit(QStringLiteral("Indent task"), std::nullopt,
                                        [&] { return m_store.setParent(taskID, parentID); });
}

void TaskActions::setTaskPriorityNumber(const QUuid& taskID, int number) {
    if (number < 1 || number > 4) return;
    m_features.edits.setTaskPriority(taskID, static_cast<Priority>(number));
}

// MARK: Hand-offs and deletion

bool TaskActions::takesBackFromKiv(const QUuid& taskID, bool done) const {
    if (done) return false;
    const std::optional<HandoffDraft> draft = m_features.handoffState.draft(taskID);
    return draft && draft->isOpen();
}

void TaskActions::confirmDeleteTask(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task) return;
    Q_EMIT deleteConfirmationRequested(
        idText(taskID), QStringLiteral("Delete ") + quoted(text::shownPart(task->content(), text::kQuotedTitle)) + u'?',
        m_features.deletion.deletionDetail(taskID));
}

// MARK: Row drops

bool TaskActions::dropOnRow(const QUuid& rowTaskID, const QList<QUuid>& dropped, const QList<QUuid>& peers) {
    if (dropped.isEmpty() || peers.isEmpty() || !peers.contains(rowTaskID)) return false;
    const std::optional<TaskItem> row = m_store.task(rowTaskID);
    if (!row) return false;
    const QString name = QStringLiteral("Move ") + plural::form(dropped.size(), u"task", u"tasks");
    const Destination page = m_features.navigator.page();
    const bool ownPage = page.kind() == Destination::Kind::inbox ||
                         (page.kind() == Destination::Kind::project && page.id() == row->projectID());
    const quint64 before = m_store.revision();
    if (ownPage && !row->parentID()) {
        // Into the row's section (or the project's "No section"), at the row's place.
        const QUuid column = row->sectionID().value_or(row->projectID());
        m_features.undo.undoableEdit(name, std::nullopt, [&] {
            QList<TaskItem> columnTasks;
            for (const QUuid& id : peers)
                if (const std::optional<TaskItem> t = m_store.task(id);
                    t && !t->parentID() && t->projectID() == row->projectID() && t->sectionID() == row->sectionID())
                    columnTasks.append(*t);
            for (const QUuid& id : dropped) {
                if (id == rowTaskID) continue;
                // A subtask dropped here leaves its parent first and lands at the row's place.
                if (const std::optional<TaskItem> t = m_store.task(id); t && t->parentID())
                    m_store.setParent(id, std::nullopt);
                if (const std::optional<TaskItem> t = m_store.task(id); t && t->projectID() != row->projectID())
                    m_store.moveTasksToProject({id}, row->projectID());
                qsizetype index = 0;
                for (const TaskItem& t : std::as_const(columnTasks)) {
                    if (t.id() == rowTaskID) break;
                    if (t.id() != id) ++index;
                }
                m_store.moveTaskToSection(id, column, index);
            }
        });
    } else {
        QList<TaskItem> peerTasks;
        for (const QUuid& id : peers)
            if (const std::optional<TaskItem> t = m_store.task(id)) peerTasks.append(*t);
        const qsizetype index = [&] {
            for (qsizetype k = 0; k < peerTasks.size(); ++k)
                if (peerTasks.at(k).id() == rowTaskID) return k;
            return qsizetype(0);
        }();
        double TaskFields::*key =
            page.kind() == Destination::Kind::today ? &TaskFields::dayOrder : &TaskFields::childOrder;
        m_features.undo.undoableEdit(name, std::nullopt, [&] { m_store.moveTask(dropped, peerTasks, index, key); });
    }
    // The truth: accepted only when the store changed.
    return m_store.revision() != before;
}

bool TaskActions::dropOnRow(const QString& rowTaskID, const QStringList& dropped, const QStringList& peers) {
    const std::optional<QUuid> row = idFromText(rowTaskID);
    return row && dropOnRow(*row, idsOf(dropped), idsOf(peers));
}

bool TaskActions::structureDropOnRow(const QString& rowTaskID, const QStringList& dropped, int step) {
    const std::optional<QUuid> row = idFromText(rowTaskID);
    const QList<QUuid> ids = idsOf(dropped);
    if (!row || ids.size() != 1) return false;
    const QUuid dragged = ids.first();
    if (step < 0)
        return m_features.undo.undoableEdit(QStringLiteral("Outdent task"), std::nullopt,
                                            [&] { return m_store.outdent(dragged); });
    if (dragged == *row)
        return m_features.undo.undoableEdit(QStringLiteral("Indent task"), std::nullopt,
                                            [&] { return m_store.indent(dragged); });
    return reparentTask(dragged, *row);
}

// MARK: Move choices

void TaskActions::moveTaskToProject(const QUuid& taskID, const QUuid& projectID,
                                    const std::optional<QUuid>& sectionID) {
    const std::optional<Project> project = m_store.project(projectID);
    if (!project) return;
    if (sectionID) {
        bool found = false;
        for (const ProjectSection& section : m_store.sections(projectID, false))
            found = found || section.id == *sectionID;
        if (!found) return;
    }
    if (!m_store.task(taskID)) return;
    // The store takes the subtree along, drops a foreign section and makes a
    // task whose parent stays behind top-level, in one observed change.
    m_features.undo.undoableEdit(QStringLiteral("Move task"), QStringLiteral("Moved to ") + project->name, [&] {
        m_store.update(taskID, [&](TaskItem& task) {
            task.setProjectID(projectID);
            task.setSectionID(sectionID);
        });
    });
}

void TaskActions::moveTaskToProject(const QString& taskID, const QString& projectID, const QString& sectionID) {
    const std::optional<QUuid> task = idFromText(taskID);
    const std::optional<QUuid> project = idFromText(projectID);
    if (!task || !project) return;
    moveTaskToProject(*task, *project, idFromText(sectionID));
}

// MARK: The task menu

QVariantList TaskActions::taskMenu(const QString& taskID) const {
    QVariantList out;
    if (const std::optional<QUuid> id = idFromText(taskID))
        for (const TaskMenuEntry& entry : taskMenuEntries(*this, *id)) out.append(entry.toVariant());
    return out;
}

QVariantList TaskActions::taskMoveChoices(const QString& taskID) const {
    QVariantList out;
    if (const std::optional<QUuid> id = idFromText(taskID))
        for (const TaskMoveChoice& choice : qiro::taskMoveChoices(m_store, *id)) out.append(choice.toVariant());
    return out;
}

void TaskActions::runTaskMenuAction(const QString& taskID, const QString& action) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id) return;
    const QString verb = action.section(QLatin1Char(':'), 0, 0);
    const QString rest = action.section(QLatin1Char(':'), 1);
    if (verb == QLatin1String("open"))
        m_features.navigator.openInPane(*id);
    else if (verb == QLatin1String("complete"))
        m_features.completion.completeIfOpen(*id);
    else if (verb == QLatin1String("completeRepeating"))
        m_features.completion.completeRepeatingNow(*id, false);
    else if (verb == QLatin1String("completeForever"))
        m_features.completion.completeRepeatingNow(*id, true);
    else if (verb == QLatin1String("takeBack"))
        Q_EMIT takeBackRequested(*id);
    else if (verb == QLatin1String("handOff"))
        Q_EMIT handOffRequested(*id);
    else if (verb == QLatin1String("schedule"))
        m_features.edits.scheduleTask(*id, rest);
    else if (verb == QLatin1String("noDate"))
        m_features.edits.removeDate(*id);
    else if (verb == QLatin1String("priority"))
        setTaskPriorityNumber(*id, rest.toInt());
    else if (verb == QLatin1String("move"))
        moveTaskToProject(taskID, rest.section(QLatin1Char(':'), 0, 0), rest.section(QLatin1Char(':'), 1));
    else if (verb == QLatin1String("labels"))
        editTaskLabels(*id);
    else if (verb == QLatin1String("duplicate"))
        duplicateTask(*id);
    else if (verb == QLatin1String("addSubtask"))
        startSubtaskEntry(*id);
    else if (verb == QLatin1String("indent"))
        indentTask(*id);
    else if (verb == QLatin1String("outdent"))
        outdentTask(*id);
    else if (verb == QLatin1String("copyLink"))
        copyTaskLinks(*id);
    else if (verb == QLatin1String("delete"))
        confirmDeleteTask(*id);
    else if (verb == QLatin1String("select"))
        m_features.selection.toggleSelection(*id);
    else if (verb == QLatin1String("editTitle"))
        editTaskTitle(taskID);
}

bool TaskActions::openLink(const QString& url) {
    const QUrl link(url, QUrl::StrictMode);
    switch (linkKind(link)) {
        case LinkKind::external:
            return m_linkOpener->openExternal(link);
        case LinkKind::inApp:
            return openTaskLink(url);
        case LinkKind::refused:
            break;
    }
    return false;
}

}  // namespace qiro
