#include "QiroCore/Rules/ProjectTree.h"

#include "QiroCore/Rules/RuleOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qiro {

namespace {

QString sentenceFor(ProjectListError::Defect defect) {
    switch (defect) {
    case ProjectListError::Defect::duplicateID:
        return QStringLiteral("Two projects share the same id.");
    case ProjectListError::Defect::parentLoop:
        return QStringLiteral("Some projects are nested inside each other in a loop.");
    case ProjectListError::Defect::missingParent:
        return QStringLiteral("A project is nested under a project that does not exist.");
    case ProjectListError::Defect::inboxWithParent:
        return QStringLiteral("The Inbox cannot be nested under another project.");
    case ProjectListError::Defect::underInbox:
        return QStringLiteral("No project can be nested under the Inbox.");
    }
    return QStringLiteral("The project list is damaged.");
}

QString detailFor(ProjectListError::Defect defect) {
    switch (defect) {
    case ProjectListError::Defect::duplicateID: return QStringLiteral("duplicate project id");
    case ProjectListError::Defect::parentLoop: return QStringLiteral("parent loop");
    case ProjectListError::Defect::missingParent: return QStringLiteral("missing parent");
    case ProjectListError::Defect::inboxWithParent: return QStringLiteral("inbox with a parent");
    case ProjectListError::Defect::underInbox: return QStringLiteral("project under the inbox");
    }
    return {};
}

// Position of each id in the list; false when an id repeats.
bool indexByID(const QList<Project>& projects, UuidMap<qsizetype>& index) {
    index.reserve(static_cast<std::size_t>(projects.size()));
    for (qsizetype i = 0; i < projects.size(); ++i)
        index.emplace(projects[i].id, i);
    return index.size() == static_cast<std::size_t>(projects.size());
}

}  // namespace

ProjectListError::ProjectListError(Defect defect)
    : Error(sentenceFor(defect), detailFor(defect)), m_defect(defect) {}

namespace {

// Positions of the projects in project order (stable by `childOrder`).
std::vector<qsizetype> projectOrder(const QList<Project>& projects) {
    std::vector<qsizetype> order(static_cast<std::size_t>(projects.size()));
    for (qsizetype i = 0; i < projects.size(); ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&projects](qsizetype a, qsizetype b) {
        return ruleorder::doubleLess(projects[a].childOrder, projects[b].childOrder);
    });
    return order;
}

}  // namespace

QList<Project> ProjectTree::sortedByProjectOrder(const QList<Project>& projects) {
    QList<Project> sorted;
    sorted.reserve(projects.size());
    for (qsizetype i : projectOrder(projects))
        sorted.append(projects[i]);
    return sorted;
}

ProjectTree::ProjectTree(const QList<Project>& projects, bool hidingCollapsed) {
    UuidSet ids;
    ids.reserve(static_cast<std::size_t>(projects.size()));
    for (const Project& p : projects)
        ids.insert(p.id);

    const std::vector<qsizetype> order = projectOrder(projects);

    // Children by parent, as positions into `projects`, in project order.
    UuidMap<std::vector<qsizetype>> children;
    std::vector<qsizetype> roots;
    for (qsizetype i : order) {
        const std::optional<QUuid>& parent = projects[i].parentID;
        if (parent && ids.contains(*parent))
            children[*parent].push_back(i);
        else
            roots.push_back(i);
    }

    std::vector<std::pair<qsizetype, std::int64_t>> stack;
    stack.reserve(order.size());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.emplace_back(*it, 0);

    UuidSet visited;
    visited.reserve(order.size());
    m_rows.reserve(projects.size());
    while (!stack.empty()) {
        const auto [index, depth] = stack.back();
        stack.pop_back();
        const Project& project = projects[index];
        if (!visited.insert(project.id).second)
            continue;

        const auto found = children.find(project.id);
        const bool hasChildren = found != children.end() && !found->second.empty();
        m_rows.append(Row{project, depth, hasChildren});

        if (!hasChildren || (hidingCollapsed && project.collapsed.value_or(false)))
            continue;
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}

void ProjectTree::validate(const QList<Project>& projects) {
    UuidMap<qsizetype> index;
    if (!indexByID(projects, index))
        throw ProjectListError(ProjectListError::Defect::duplicateID);

    UuidSet sound;
    for (const Project& start : projects) {
        // A fresh set per walk: clearing a grown one costs its whole bucket array.
        UuidSet seen;
        QUuid current = start.id;
        while (!sound.contains(current)) {
            if (!seen.insert(current).second)
                throw ProjectListError(ProjectListError::Defect::parentLoop);
            const auto at = index.find(current);
            if (at == index.end())
                throw ProjectListError(ProjectListError::Defect::missingParent);
            const Project& project = projects[at->second];
            if (project.isInbox && project.parentID)
                throw ProjectListError(ProjectListError::Defect::inboxWithParent);
            if (!project.parentID)
                break;
            const auto parent = index.find(*project.parentID);
            if (parent == index.end())
                throw ProjectListError(ProjectListError::Defect::missingParent);
            if (projects[parent->second].isInbox)
                throw ProjectListError(ProjectListError::Defect::underInbox);
            current = *project.parentID;
        }
        sound.insert(seen.begin(), seen.end());
    }
}

void ProjectTree::repair(QList<Project>& projects) {
    UuidMap<qsizetype> index;
    if (!indexByID(projects, index))
        throw ProjectListError(ProjectListError::Defect::duplicateID);

    for (Project& project : projects) {
        if (!project.parentID)
            continue;
        if (project.isInbox) {
            project.parentID.reset();
            continue;
        }
        const auto parent = index.find(*project.parentID);
        if (parent == index.end() || projects[parent->second].isInbox)
            project.parentID.reset();
    }

    // After the first pass every parent exists, so each walk ends at a root, at an
    // id already proven sound, or on a loop, which loses its smallest member's link.
    UuidSet sound;
    std::vector<qsizetype> path;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        path.clear();
        UuidMap<std::size_t> onPath;  // fresh per walk, as in validate
        qsizetype current = i;
        while (!sound.contains(projects[current].id)) {
            const QUuid& id = projects[current].id;
            const auto [loopStart, isNew] = onPath.emplace(id, path.size());
            if (!isNew) {
                qsizetype smallest = path[loopStart->second];
                for (std::size_t k = loopStart->second + 1; k < path.size(); ++k)
                    if (ruleorder::uuidTextLess(projects[path[k]].id, projects[smallest].id))
                        smallest = path[k];
                projects[smallest].parentID.reset();
                break;
            }
            path.push_back(current);
            if (!projects[current].parentID)
                break;
            current = index.at(*projects[current].parentID);
        }
        for (qsizetype k : path)
            sound.insert(projects[k].id);
    }
}

QSet<QUuid> ProjectTree::descendantIDs(const QUuid& id, const QList<Project>& projects) {
    UuidMap<std::vector<QUuid>> byParent;
    for (const Project& p : projects)
        if (p.parentID)
            byParent[*p.parentID].push_back(p.id);

    UuidSet result{id};
    std::vector<QUuid> work{id};
    while (!work.empty()) {
        const QUuid next = work.back();
        work.pop_back();
        const auto found = byParent.find(next);
        if (found == byParent.end())
            continue;
        for (const QUuid& child : found->second)
            if (result.insert(child).second)
                work.push_back(child);
    }
    QSet<QUuid> out;
    out.reserve(static_cast<qsizetype>(result.size()));
    for (const QUuid& found : result)
        out.insert(found);
    return out;
}

}  // namespace qiro
