#pragma once
// Projects nested by `parentID` into the indented rows of the sidebar and the
// move menus, and the rules that keep parent links sound.
//
// Every operation walks with explicit stacks and hash lookups (no recursion), so
// a chain of any depth costs linear time and no call stack. Pure functions of
// the list passed in; any thread.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Rules/UuidSet.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <cstdint>

namespace qiro {

// A project list whose parent links cannot be accepted. `defect` says which check
// failed first; the sentence is generic because callers word the context.
class ProjectListError : public Error {
public:
    enum class Defect { duplicateID, parentLoop, missingParent, inboxWithParent, underInbox };
    explicit ProjectListError(Defect defect);
    Defect defect() const noexcept { return m_defect; }

private:
    Defect m_defect;
};

class ProjectTree {
public:
    struct Row {
        Project project;          // a copy; does not follow later changes
        std::int64_t depth = 0;   // 0 at the top level
        bool hasChildren = false; // some project of the list is linked under this one, shown or not

        const QUuid& id() const { return project.id; }
        // The depth capped at 4, for the indentation of menu entries.
        std::int64_t indentLevel() const { return depth < 4 ? depth : 4; }
    };

    // Rows in pre-order: siblings by ascending `childOrder` (ties keep list order).
    // A project whose parent is not in the list is shown at the top level; projects
    // caught in a parent loop (and everything below them) are left out; a repeated
    // id gives one row. With `hidingCollapsed`, the children of a collapsed project
    // are left out while its own row keeps `hasChildren`.
    ProjectTree(const QList<Project>& projects, bool hidingCollapsed);

    const QList<Row>& rows() const { return m_rows; }

    // Throws ProjectListError on the first defect, checked in this order: a
    // repeated id; then for each project in list order along its parent chain: a
    // loop, an Inbox with a parent, a parent missing from the list, a parent that
    // is an Inbox. Changes nothing.
    static void validate(const QList<Project>& projects);

    // Mends parent links in place so the list passes `validate`: clears the parent
    // of an Inbox, of a project whose parent is missing or is an Inbox, and in each
    // loop of the member whose id text is smallest. Only `parentID` changes.
    // Throws ProjectListError (duplicateID) before changing anything when two
    // projects share an id.
    static void repair(QList<Project>& projects);

    // The given id and the ids of every project below it. Always contains `id`,
    // even when no project has it; ends on loops. The walk itself hashes ids with
    // UuidHash; the result is a QSet because that is what the store hands out.
    static QSet<QUuid> descendantIDs(const QUuid& id, const QList<Project>& projects);

    // The order of siblings, shared with the roadmap: a stable sort by `childOrder`.
    static QList<Project> sortedByProjectOrder(const QList<Project>& projects);

private:
    QList<Row> m_rows;
};

}  // namespace qiro
