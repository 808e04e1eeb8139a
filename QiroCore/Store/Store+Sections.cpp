// Sections of a project: listing (with the "No section" placeholder), adding,
// renaming, reordering, moving to another project, archiving, collapsing and
// deleting. Sections are not indexed: every operation walks the lists.
//
// Order keys: after an add, a reorder or a move the affected list carries the
// keys 0, 1, 2, ... in list order. Archived sections are left out of the lists
// of adding and reordering (and keep their keys); moving counts them.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

qsizetype clampedPosition(std::optional<qsizetype> position, qsizetype size) {
    return position ? std::clamp<qsizetype>(*position, 0, size) : size;
}

}  // namespace

std::optional<qsizetype> Store::sectionPosition(const QUuid& id) const {
    for (qsizetype i = 0; i < m_snapshot.sections.size(); ++i) {
        if (m_snapshot.sections.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

QList<ProjectSection> Store::sections(const QUuid& projectID, bool includeArchived) const {
    QList<ProjectSection> out;
    for (const ProjectSection& s : m_snapshot.sections) {
        if (s.projectID == projectID && (includeArchived || !s.isArchived()))
            out.append(s);
    }
    std::stable_sort(out.begin(), out.end(), [](const ProjectSection& a, const ProjectSection& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return idText(a.id) < idText(b.id);
    });
    return out;
}

QList<ProjectSection> Store::sectionsIncludingNone(const QUuid& projectID, bool includeArchived) const {
    QList<ProjectSection> out{ProjectSection::noSectionPlaceholder(projectID)};
    out.append(sections(projectID, includeArchived));
    return out;
}

void Store::renumberSections(const QList<ProjectSection>& ordered) {
    QHash<QUuid, double> keys;
    for (qsizetype i = 0; i < ordered.size(); ++i)
        keys.insert(ordered.at(i).id, static_cast<double>(i));
    for (qsizetype i = 0; i < m_snapshot.sections.size(); ++i) {
        const auto key = keys.constFind(m_snapshot.sections.at(i).id);
        if (key != keys.cend())
            change([&](Snapshot& s) { s.sections[i].order = *key; });
    }
}

std::optional<ProjectSection> Store::addSection(const QUuid& projectID, const QString& name,
                                                std::optional<qsizetype> position) {
    if (!project(projectID))
        return std::nullopt;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<ProjectSection> list = sections(projectID, false);
    const ProjectSection added(QUuid::createUuid(), projectID, trimmed, 0, false);
    list.insert(clampedPosition(position, list.size()), added);
    change([&](Snapshot& s) { s.sections.append(added); });
    renumberSections(list);
    scheduleSave();
    return m_snapshot.sections.at(*sectionPosition(added.id));
}

void Store::renameSection(const QUuid& id, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    const std::optional<qsizetype> pos = sectionPosition(id);
    if (!pos)
        return;
    change([&](Snapshot& s) { s.sections[*pos].name = trimmed; });
    scheduleSave();
}

void Store::reorderSection(const QUuid& id, qsizetype position) {
    const std::optional<qsizetype> pos = sectionPosition(id);
    if (!pos)
        return;
    const ProjectSection moved = m_snapshot.sections.at(*pos);
    QList<ProjectSection> list = sections(moved.projectID, false);
    list.removeIf([&](const ProjectSection& s) { return s.id == id; });
    list.insert(clampedPosition(position, list.size()), moved);
    renumberSections(list);
    scheduleSave();
}

bool Store::moveSectionToProject(const QUuid& id, const QUuid& projectID, std::optional<qsizetype> position) {
    const std::optional<qsizetype> pos = sectionPosition(id);
    if (!pos)
        return false;
    const std::optional<Project> target = project(projectID);
    if (!target || target->isArchived())
        return false;
    const QUuid oldProject = m_snapshot.sections.at(*pos).projectID;

    QSet<QUuid> inSection;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (t.sectionID() == id)
            inSection.insert(t.id());
    }
    const QSet<QUuid> moving = withSubtasks(inSection);

    change([&](Snapshot& s) { s.sections[*pos].projectID = projectID; });
    for (qsizetype i = 0; i < m_snapshot.tasks.size(); ++i) {
        if (!moving.contains(m_snapshot.tasks.at(i).id()))
            continue;
        TaskItem t = m_snapshot.tasks.at(i);
        t.setProjectID(projectID);  // the section id stays, also a subtask's own
        writeTask(i, std::move(t));
    }

    QList<ProjectSection> list = sections(projectID, true);
    list.removeIf([&](const ProjectSection& s) { return s.id == id; });
    list.insert(clampedPosition(position, list.size()), m_snapshot.sections.at(*pos));
    renumberSections(list);
    if (oldProject != projectID)
        renumberSections(sections(oldProject, true));
    scheduleSave();
    return true;
}

void Store::deleteSection(const QUuid& id, bool withTasks) {
    if (!sectionPosition(id))
        return;
    QList<QUuid> inSection;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (t.sectionID() == id)
            inSection.append(t.id());
    }
    if (withTasks) {
        // One removal for all of them and their subtasks, with everything attached.
        removeTasks(withSubtasks(QSet<QUuid>(inSection.begin(), inSection.end())));
    } else {
        for (const QUuid& taskID : inSection)
            clearTaskSection(taskID);
    }
    change([&](Snapshot& s) { s.sections.removeIf([&](const ProjectSection& section) { return section.id == id; }); });
    scheduleSave();
}

void Store::setSectionArchived(const QUuid& id, bool archived) {
    const std::optional<qsizetype> pos = sectionPosition(id);
    if (!pos || m_snapshot.sections.at(*pos).isArchived() == archived)
        return;
    if (archived) {
        QList<QUuid> open;
        for (const TaskItem& t : m_snapshot.tasks) {
            if (t.sectionID() == id && !t.isCompleted())
                open.append(t.id());
        }
        const Instant when = now();
        for (const QUuid& taskID : open)
            complete(taskID, std::nullopt, true, when);
    }
    change([&](Snapshot& s) { s.sections[*pos].archived = archived; });
    scheduleSave();
}

void Store::setSectionCollapsed(const QUuid& id, bool collapsed) {
    const std::optional<qsizetype> pos = sectionPosition(id);
    if (!pos)
        return;
    change([&](Snapshot& s) { s.sections[*pos].collapsed = collapsed; });
    scheduleSave();
}

}  // namespace qiro
