// Projects: the lists and name rules every picker and page asks about, and the
// edits of the project list (add, rename, update, move, archive, restore,
// delete, duplicate).
//
// The project tree must stay valid for ProjectTree::validate, which refuses a
// project under the Inbox: no operation here places one there, updateProject
// included, so the stored list and the tree always agree.

#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

const QString kEnterName = QStringLiteral("Enter a project name.");
const QString kInboxReserved = QStringLiteral("Inbox is reserved. Choose another name.");
const QString kNameTaken = QStringLiteral("A project already has that name. Choose another name.");
const QString kUntitled = QStringLiteral("Untitled project");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<Project> byChildOrder(QList<Project> projects) {
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project& a, const Project& b) { return a.childOrder < b.childOrder; });
    return projects;
}

}  // namespace

// MARK: Queries

std::optional<qsizetype> Store::projectPosition(const QUuid& id) const {
    for (qsizetype i = 0; i < m_snapshot.projects.size(); ++i) {
        if (m_snapshot.projects.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

QList<Project> Store::activeProjects() const {
    QList<Project> out;
    for (const Project& p : m_snapshot.projects) {
        if (!p.archived.value_or(false) || p.isInbox)
            out.append(p);
    }
    return byChildOrder(std::move(out));
}

QList<Project> Store::archivedProjects() const {
    QList<Project> out;
    for (const Project& p : m_snapshot.projects) {
        if (p.isArchived())
            out.append(p);
    }
    return byChildOrder(std::move(out));
}

QList<Project> Store::userProjects() const {
    QList<Project> out = activeProjects();
    out.removeIf([](const Project& p) { return p.isInbox; });
    return out;
}

bool Store::isProjectArchived(const QUuid& id) const {
    return m_index.archivedProjects.contains(id);
}

int Store::projectTaskCount(const QUuid& id) const {
    // Kept by the index as tasks are filed: no pass over the project's tasks.
    return static_cast<int>(m_index.openCountIn(id));
}

std::optional<QString> Store::validateProjectName(const QString& name, const std::optional<QUuid>& renaming) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kEnterName;
    if (sameName(trimmed, QStringLiteral("Inbox")))
        return kInboxReserved;
    for (const Project& p : m_snapshot.projects) {
        if (renaming && p.id == *renaming)
            continue;
        if (sameName(p.name, trimmed))
            return kNameTaken;
    }
    return std::nullopt;
}

QString Store::uniqueProjectName(const QString& name) const {
    const QString trimmed = name.trimmed();
    const QString base = trimmed.isEmpty() ? kUntitled : trimmed;
    QString candidate = base;
    // Terminates: each candidate differs, and only finitely many names are taken.
    for (qint64 counter = 2; validateProjectName(candidate); ++counter)
        candidate = base + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')');
    return candidate;
}

QSet<QUuid> Store::descendantProjectIDs(const QUuid& id) const {
    return ProjectTree::descendantIDs(id, m_snapshot.projects);
}

// MARK: Edits

Project Store::addProject(const QString& name, ProjectColor color, const std::optional<QUuid>& parentID) {
    std::optional<QUuid> parent;
    if (parentID) {
        const std::optional<Project> found = project(*parentID);
        if (found && !found->isInbox && !found->isArchived())
            parent = parentID;
    }
    std::optional<double> highest;
    for (const Project& p : m_snapshot.projects) {
        if (p.parentID == parent && (!highest || p.childOrder > *highest))
            highest = p.childOrder;
    }
    const Project created(QUuid::createUuid(), uniqueProjectName(name), color, highest ? *highest + 1 : 1, false,
                          false, parent);
    change([&](Snapshot& s) { s.projects.append(created); });
    scheduleSave();
    return created;
}

bool Store::renameProject(const QUuid& id, const QString& name) {
    const QString trimmed = name.trimmed();
    if (validateProjectName(trimmed, id))
        return false;
    const std::optional<Project> found = project(id);
    if (!found || found->isInbox)
        return false;
    updateProject(id, [&](Project& p) { p.name = trimmed; });
    return true;
}

void Store::updateProject(const QUuid& id, const std::function<void(Project&)>& edit) {
    const std::optional<qsizetype> pos = projectPosition(id);
    if (!pos)
        return;
    const Project stored = m_snapshot.projects.at(*pos);
    Project copy = stored;
    edit(copy);

    // The id and the Inbox mark are the store's to keep: there is exactly one
    // Inbox, and other records point at projects by id.
    if (copy.id != stored.id || copy.isInbox != stored.isInbox)
        return;
    if (copy.name != stored.name) {
        if (stored.isInbox || validateProjectName(copy.name, id))
            return;
        copy.name = copy.name.trimmed();
    }
    if (copy.parentID != stored.parentID) {
        QList<Project> candidate = m_snapshot.projects;
        candidate[*pos] = copy;
        try {
            ProjectTree::validate(candidate);
        } catch (const ProjectListError&) {
            return;
        }
    }
    const bool wasArchived = stored.isArchived();
    const bool isArchived = copy.isArchived();
    change([&](Snapshot& s) {
        s.projects[*pos] = copy;
        if (wasArchived != isArchived)
            m_index = StoreIndex::build(s, m_calendar);
    });
    scheduleSave();
}

bool Store::moveProject(const QUuid& id, const std::optional<QUuid>& parentID, qsizetype position) {
    const std::optional<Project> moved = project(id);
    if (!moved || moved->isInbox || moved->isArchived())
        return false;
    if (parentID) {
        const std::optional<Project> parent = project(*parentID);
        if (!parent || parent->isInbox || parent->isArchived() || *parentID == id ||
            descendantProjectIDs(id).contains(*parentID))
            return false;
    }

    QList<Project> siblings;
    for (const Project& p : userProjects()) {
        if (p.parentID == parentID && p.id != id)
            siblings.append(p);
    }
    siblings.insert(std::clamp<qsizetype>(position, 0, siblings.size()), *moved);
    QHash<QUuid, double> keys;
    for (qsizetype i = 0; i < siblings.size(); ++i)
        keys.insert(siblings.at(i).id, static_cast<double>(i));

    for (qsizetype i = 0; i < m_snapshot.projects.size(); ++i) {
        const QUuid current = m_snapshot.projects.at(i).id;
        if (current == id)
            change([&](Snapshot& s) { s.projects[i].parentID = parentID; });
        if (const auto key = keys.constFind(current); key != keys.cend())
            change([&](Snapshot& s) { s.projects[i].childOrder = *key; });
        if (parentID && current == *parentID)
            change([&](Snapshot& s) { s.projects[i].collapsed = false; });  // so the moved project shows
    }
    scheduleSave();
    return true;
}

void Store::setProjectArchived(const QUuid& id, bool archived) {
    const std::optional<Project> found = project(id);
    if (!found || found->isInbox)
        return;
    const OneChange one(*this);  // announced once the index is rebuilt
    if (archived) {
        const QSet<QUuid> subtree = descendantProjectIDs(id);
        for (qsizetype i = 0; i < m_snapshot.projects.size(); ++i) {
            if (subtree.contains(m_snapshot.projects.at(i).id))
                change([&](Snapshot& s) { s.projects[i].archived = true; });
        }
    } else {
        std::optional<double> highest;
        for (const Project& p : m_snapshot.projects) {
            if (!p.parentID && (!highest || p.childOrder > *highest))
                highest = p.childOrder;
        }
        const double key = highest ? *highest + 1 : 1;
        const std::optional<qsizetype> pos = projectPosition(id);
        if (!pos)
            return;
        // Sub-projects stay archived and keep pointing at it.
        change([&](Snapshot& s) { s.projects[*pos].archived = false; });
        change([&](Snapshot& s) { s.projects[*pos].parentID = std::nullopt; });
        change([&](Snapshot& s) { s.projects[*pos].childOrder = key; });
    }
    rebuildIndex();
    scheduleSave();
}

void Store::deleteProject(const QUuid& id) {
    const std::optional<Project> found = project(id);
    if (!found || found->isInbox)
        return;
    const QSet<QUuid> projects = descendantProjectIDs(id);
    QSet<QUuid> tasks;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (projects.contains(t.projectID()))
            tasks.insert(t.id());
    }
    // Subtasks go with their parents even when their own project link disagrees;
    // left behind they would point at a task that no longer exists.
    tasks = withSubtasks(tasks);
    QSet<QUuid> sections;
    for (const ProjectSection& s : m_snapshot.sections) {
        if (projects.contains(s.projectID))
            sections.insert(s.id);
    }

    const OneChange one(*this);  // announced once the index is rebuilt
    removeTasks(tasks);
    change([&](Snapshot& s) {
        s.completions.removeIf([&](const CompletionRecord& r) { return projects.contains(r.projectID); });
    });
    change([&](Snapshot& s) { s.projects.removeIf([&](const Project& p) { return projects.contains(p.id); }); });
    change([&](Snapshot& s) {
        s.sections.removeIf([&](const ProjectSection& section) { return projects.contains(section.projectID); });
    });
    // A task elsewhere may still name one of the removed sections (a subtask that
    // kept its section when its parent's section moved); it loses the section.
    for (qsizetype i = 0; i < m_snapshot.tasks.size(); ++i) {
        const auto& section = m_snapshot.tasks.at(i).sectionID();
        if (section && sections.contains(*section))
            change([&](Snapshot& s) { s.tasks[i].setSectionID(std::nullopt); });
    }
    rebuildIndex();
    scheduleSave();
}

std::optional<Project> Store::duplicateProject(const QUuid& id) {
    const std::optional<Project> source = project(id);
    if (!source || source->isInbox)
        return std::nullopt;

    Project copy = *source;
    copy.id = QUuid::createUuid();
    copy.name = uniqueProjectName(source->name + QStringLiteral(" (copy)"));
    copy.isFavorite = false;
    copy.archived = false;
    copy.collapsed = std::nullopt;
    if (copy.parentID) {
        const std::optional<Project> parent = project(*copy.parentID);
        if (parent && parent->isArchived())
            copy.parentID = std::nullopt;
    }
    std::optional<double> highest;
    for (const Project& p : m_snapshot.projects) {
        if (p.parentID == copy.parentID && (!highest || p.childOrder > *highest))
            highest = p.childOrder;
    }
    copy.childOrder = highest ? *highest + 1 : 1;
    change([&](Snapshot& s) { s.projects.append(copy); });

    QList<TaskItem> tasks;
    QHash<QUuid, QUuid> taskMap;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (t.projectID() == id && !t.isCompleted()) {
            tasks.append(t);
            taskMap.insert(t.id(), QUuid::createUuid());
        }
    }
    QList<ProjectSection> sections;
    QHash<QUuid, QUuid> sectionMap;
    for (const ProjectSection& s : m_snapshot.sections) {
        if (s.projectID == id && !s.isArchived()) {
            sections.append(s);
            sectionMap.insert(s.id, QUuid::createUuid());
        }
    }

    for (ProjectSection s : sections) {
        s.id = sectionMap.value(s.id);
        s.projectID = copy.id;
        change([&](Snapshot& snap) { snap.sections.append(s); });
    }

    const Instant created = now();
    for (const TaskItem& t : tasks) {
        std::optional<QUuid> parent;
        if (t.parentID() && taskMap.contains(*t.parentID()))
            parent = taskMap.value(*t.parentID());
        TaskFields fields(taskMap.value(t.id()), t.content(), t.description(), t.priority(), copy.id, parent,
                          t.labels(), t.due(), created, t.childOrder(), t.dayOrder());
        fields.startDate = t.startDate();
        if (t.sectionID() && sectionMap.contains(*t.sectionID()))
            fields.sectionID = sectionMap.value(*t.sectionID());
        fields.isCollapsed = t.isCollapsed();
        const TaskItem duplicate(std::move(fields));
        // Filed as it is appended, so the index is complete without a rebuild.
        change([&](Snapshot& s) {
            s.tasks.append(duplicate);
            m_index.insert(duplicate, s.tasks.size() - 1, m_calendar);
        });
        if (m_snapshot.reminderSettings.excludedTaskIDs.contains(t.id()))
            change([&](Snapshot& s) { s.reminderSettings.excludedTaskIDs.insert(duplicate.id()); });
    }
    scheduleSave();
    return copy;
}

}  // namespace qiro
