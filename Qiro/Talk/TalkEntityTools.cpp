#include "Qiro/Talk/TalkEntityTools.h"

#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkAppServices.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "QiroCore/Assistant/TalkPageTargets.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

#include <algorithm>

namespace qiro {

using Action = AppCommandRegistry::Action;

namespace {

bool startsWith(Action action, std::string_view prefix) {
    return rawValue(action).substr(0, prefix.size()) == prefix;
}

qsizetype positionFrom(std::int64_t number) {
    return std::max<std::int64_t>(number - 1, 0);
}

}  // namespace

TalkEntityTools::TalkEntityTools(const TalkEntityReach& reach, TalkTaskTools& taskTools, TalkHandoffRoute& handoffs,
                                 TalkAppServices& services)
    : m_reach(reach), m_taskTools(taskTools), m_handoffs(handoffs), m_services(services) {}

Store& TalkEntityTools::store() const {
    return m_reach.store;
}

void TalkEntityTools::runEntityTool(const TalkOperation& operation, const TalkIntent& intent,
                                    const TalkToolContext& context, QList<TalkEntityRow>& rows,
                                    QList<QUuid>& touchedTasks) {
    Q_ASSERT(QThread::currentThread() == m_reach.talk.thread());
    const Action action = operation.action;
    if (action == Action::taskCreate)
        return createTask(operation, intent, touchedTasks);
    if (startsWith(action, "project") || action == Action::exportProject)
        return action == Action::projectCreate ? createProject(operation, rows) : projectAction(operation, rows);
    if (startsWith(action, "section"))
        return action == Action::sectionCreate ? createSection(operation, rows) : sectionAction(operation, rows);
    switch (action) {
    case Action::labelCreate:
    case Action::labelRename:
    case Action::labelDelete:
        return labelAction(operation, rows);
    case Action::filterCreate:
        return createFilter(operation, rows);
    case Action::filterRename:
    case Action::filterDelete:
    case Action::filterFavorite:
    case Action::filterEdit:
        return filterAction(operation, rows);
    case Action::viewOpen:
    case Action::open_page:
    case Action::viewSort:
    case Action::viewGroup:
    case Action::viewCompleted:
    case Action::viewLayout:
    case Action::viewFilter:
    case Action::viewDescending:
    case Action::viewReset:
        return viewAction(operation, context, touchedTasks);
    case Action::settingsDefaultReminder:
    case Action::settingsResetSubtasks:
    case Action::settingsTimeZone:
    case Action::settingsAbout:
    case Action::settingsAppearance:
    case Action::settingsWeekStart:
    case Action::settingsTextSize:
    case Action::settingsOpenAtLogin:
        return settingsAction(operation);
    case Action::activityOpen:
        return openActivity(operation, intent, context, touchedTasks);
    case Action::dataImport:
    case Action::dataExport:
    case Action::backupOpen:
        return dataAction(action);
    default:
        talkToolFailure(kUnsupported);
    }
}

// MARK: Projects

void TalkEntityTools::projectAction(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    const Action action = operation.action;
    const QString name = operation.target.isEmpty() ? operation.project : operation.target;
    const Project project = TalkResolution::resolveProject(name, true, store());
    if (project.isInbox && action != Action::projectLayout && action != Action::projectColor &&
        action != Action::projectCollapse)
        talkToolFailure(u"Choose a project other than the Inbox.");

    const QUuid id = project.id;
    std::optional<Project> reported;
    switch (action) {
    case Action::projectRename:
        if (!store().renameProject(id, operation.value))
            talkToolFailure(u"What should the project be called?");
        break;
    case Action::projectArchive:
    case Action::projectRestore:
        store().setProjectArchived(id, action == Action::projectArchive);
        break;
    case Action::projectDelete:
        // The store deletes the sub-projects with their tasks too: no running
        // hand-off may be left writing to a deleted task.
        if (TalkPreviews::projectTreeHasOpenHandoff(id, store(), m_handoffs.drafts()))
            talkToolFailure(u"Stop the project's agents before deleting it.");
        store().deleteProject(id);
        break;
    case Action::projectDuplicate: {
        reported = store().duplicateProject(id);
        if (!reported)
            talkToolFailure(u"This project could not be duplicated.");
        rows << TalkEntityRow{reported->id, QStringLiteral("Project"), reported->name, QStringLiteral("Created")};
        return;
    }
    case Action::projectMove: {
        std::optional<QUuid> parent;
        if (!operation.destination.isEmpty())
            parent = TalkResolution::resolveProject(operation.destination, false, store()).id;
        if (!store().moveProject(id, parent, positionFrom(operation.number)))
            talkToolFailure(u"A project cannot move inside itself or its descendants.");
        break;
    }
    case Action::projectFavorite: {
        const bool on = TalkResolution::resolveOnOff(operation.value);
        store().updateProject(id, [&](Project& p) { p.isFavorite = on; });
        break;
    }
    case Action::projectColor: {
        const auto color = TalkPageTargets::colorNamed(operation.value);
        if (!color)
            talkToolFailure(u"Choose sage, sand, blue, lilac, rose or slate.");
        store().updateProject(id, [&](Project& p) { p.color = *color; });
        break;
    }
    case Action::projectBrief:
        store().setBrief(operation.value, id);
        break;
    case Action::projectLayout: {
        const auto layout = projectLayoutFromRaw(operation.value.toLower().toStdString());
        if (!layout)
            talkToolFailure(u"Choose list, board, calendar or roadmap.");
        store().updateProject(id, [&](Project& p) { p.layout = *layout; });
        break;
    }
    case Action::projectCollapse: {
        const bool on = TalkResolution::resolveOnOff(operation.value);
        store().updateProject(id, [&](Project& p) { p.collapsed = on; });
        break;
    }
    case Action::projectReorder:
        if (!store().moveProject(id, project.parentID, positionFrom(operation.number)))
            talkToolFailure(u"That project could not be moved.");
        break;
    case Action::exportProject:
        if (!TestDataIsolation::isolation() && m_services.exportProjectMarkdown)
            m_services.exportProjectMarkdown(id);
        break;
    default:
        talkToolFailure(u"Choose a project action.");
    }
    const auto after = store().project(id);
    rows << TalkEntityRow{id, QStringLiteral("Project"), after ? after->name : project.name,
                          AppCommandRegistry::title(action)};
}

void TalkEntityTools::createProject(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    if (operation.value.isEmpty())
        talkToolFailure(u"What should the project be called?");
    std::optional<QUuid> parent;
    if (!operation.destination.isEmpty())
        parent = TalkResolution::resolveProject(operation.destination, false, store()).id;
    const Project project = store().addProject(operation.value, ProjectColor::slate, parent);
    rows << TalkEntityRow{project.id, QStringLiteral("Project"), project.name, QStringLiteral("Created")};
}

// MARK: Sections

void TalkEntityTools::sectionAction(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    const Action action = operation.action;
    const ProjectSection section = TalkResolution::resolveSection(operation, store());
    const QUuid id = section.id;
    const TalkHandoffs drafts = m_handoffs.drafts();
    const auto anyTask = [&](auto&& test) {
        const auto& tasks = store().snapshot().tasks;
        return std::any_of(tasks.cbegin(), tasks.cend(), test);
    };
    switch (action) {
    case Action::sectionRename:
        if (operation.value.trimmed().isEmpty())
            talkToolFailure(u"What should the section be called?");
        store().renameSection(id, operation.value);
        break;
    case Action::sectionArchive:
        if (anyTask([&](const TaskItem& t) { return TalkPreviews::sectionHasOpenHandoff(t, id, drafts); }))
            talkToolFailure(u"Stop the section's agents before archiving it.");
        store().setSectionArchived(id, true);
        break;
    case Action::sectionRestore:
        store().setSectionArchived(id, false);
        break;
    case Action::sectionDelete:
        store().deleteSection(id, false);
        break;
    case Action::sectionDeleteWithTasks:
        // The section's tasks go with their subtasks at any depth.
        if (TalkPreviews::sectionTreeHasOpenHandoff(id, store(), drafts))
            talkToolFailure(u"Stop the section's agents before deleting it.");
        store().deleteSection(id, true);
        break;
    case Action::sectionReorder:
        store().reorderSection(id, positionFrom(operation.number));
        break;
    case Action::sectionCollapse:
        store().setSectionCollapsed(id, TalkResolution::resolveOnOff(operation.value));
        break;
    case Action::sectionMove: {
        const Project project = TalkResolution::resolveProject(operation.destination, false, store());
        if (anyTask([&](const TaskItem& t) { return TalkPreviews::sectionTaskHasOpenHandoff(t, id, drafts); }))
            talkToolFailure(u"Stop the section's agents before moving it.");
        const std::optional<qsizetype> position =
            operation.number != 0 ? std::optional<qsizetype>(operation.number - 1) : std::nullopt;
        if (!store().moveSectionToProject(id, project.id, position))
            talkToolFailure(u"Choose an active destination project.");
        break;
    }
    default:
        talkToolFailure(u"Choose a section action.");
    }
    const auto after = store().section(id);
    rows << TalkEntityRow{id, QStringLiteral("Section"), after ? after->name : section.name,
                          AppCommandRegistry::title(action)};
}

void TalkEntityTools::createSection(const TalkOperation& operation, QList<TalkEntityRow>& rows) {
    const Project project = TalkResolution::resolveProject(operation.project, false, store());
    const auto section = store().addSection(project.id, operation.value);
    if (!section)
        talkToolFailure(u"What should the section be called?");
    rows << TalkEntityRow{section->id, QStringLiteral("Section"), section->name, project.name};
}

}  // namespace qiro
