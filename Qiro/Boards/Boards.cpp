// The board's drag state, the section headers' operations and the card helpers.

#include "Qiro/Boards/Boards.h"

#include "Qiro/Boards/BoardCardText.h"
#include "Qiro/Boards/SectionRules.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Text/RowDueLabel.h"
#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

Boards::Boards(Store& store, UndoToasts& undo, Selection& selection, const CompletionHandoffs& drafts,
               const CurrentPageTasks& page, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_undo(undo),
      m_selection(selection),
      m_drafts(drafts),
      m_page(page) {}

// MARK: Landing

void Boards::setBoardLanding(const std::optional<BoardLanding>& landing) {
    if (m_boardLanding == landing)
        return;
    const std::optional<BoardLanding> old = m_boardLanding;
    m_boardLanding = landing;
    moveLandingMark(old, landing);
    Q_EMIT boardLandingChanged();
}

BoardLandingMark* Boards::landingMark(const QUuid& section, std::int64_t index) {
    const BoardLanding key{section, index};
    if (BoardLandingMark* mark = m_landingMarks.value(key))
        return mark;
    auto* mark = new BoardLandingMark(m_boardLanding == key, this);
    m_landingMarks.insert(key, mark);
    return mark;
}

BoardLandingMark* Boards::landingMark(const QString& section, int index) {
    const std::optional<QUuid> id = idFromText(section);
    return id ? landingMark(*id, index) : nullptr;
}

void Boards::moveLandingMark(const std::optional<BoardLanding>& from, const std::optional<BoardLanding>& to) {
    if (from == to)
        return;
    if (from) {
        if (BoardLandingMark* mark = m_landingMarks.value(*from))
            mark->setOpen(false);
    }
    if (to) {
        if (BoardLandingMark* mark = m_landingMarks.value(*to))
            mark->setOpen(true);
    }
}

void Boards::setDraggedBoardTask(const std::optional<QUuid>& taskID) {
    // The end of a card drag (drop or cancel) also ends its landing.
    if (!taskID)
        setBoardLanding(std::nullopt);
    if (m_draggedBoardTask == taskID)
        return;
    m_draggedBoardTask = taskID;
    Q_EMIT draggedBoardTaskChanged();
}

QString Boards::draggedBoardTaskText() const { return idText(m_draggedBoardTask); }

void Boards::setDraggedBoardTaskText(const QString& text) { setDraggedBoardTask(idFromText(text)); }

void Boards::setDraggedSection(const std::optional<QUuid>& sectionID) { m_draggedSection = sectionID; }

// MARK: Section headers

bool Boards::canMoveSection(const QString& sectionID, int delta) const {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? m_store.section(*id) : std::nullopt;
    if (!section)
        return false;
    return SectionRules::canMove(*section, m_store.sections(section->projectID, false), delta);
}

void Boards::moveSectionBy(const QString& sectionID, int delta) {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? m_store.section(*id) : std::nullopt;
    if (!section || !canMoveSection(sectionID, delta))
        return;
    if (const std::optional<qsizetype> index =
            SectionRules::movedIndex(section->id, m_store.sections(section->projectID, false), delta))
        moveSection(section->id, *index);
}

void Boards::beginSectionDrag(const QString& sectionID) {
    const std::optional<QUuid> id = idFromText(sectionID);
    if (!id)
        return;
    // The placeholder is never stored: its id is its project's.
    const std::optional<ProjectSection> section = m_store.section(*id);
    setDraggedSection(section ? SectionRules::dragged(*section) : std::nullopt);
}

bool Boards::acceptsSectionDrop(const QString& targetID) const {
    const std::optional<QUuid> id = idFromText(targetID);
    if (!id)
        return false;
    std::optional<ProjectSection> target = m_store.section(*id);
    if (!target) {
        if (!m_store.project(*id))
            return false;
        target = ProjectSection::noSectionPlaceholder(*id);
    }
    return SectionRules::acceptsDrop(m_draggedSection, *target, m_store.snapshot().sections);
}

bool Boards::dropSectionOnto(const QString& targetID) {
    if (!acceptsSectionDrop(targetID) || !m_draggedSection)
        return false;
    const QUuid target = *idFromText(targetID);
    const std::optional<ProjectSection> section = m_store.section(target);
    if (!section)
        return false;
    const std::optional<qsizetype> index = SectionRules::movedIndex(target, m_store.sections(section->projectID, false), 0);
    if (!index)
        return false;
    moveSection(*m_draggedSection, *index);
    setDraggedSection(std::nullopt);
    return true;
}

void Boards::renameSection(const QString& sectionID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(sectionID))
        renameSection(*id, name);
}

void Boards::deleteSection(const QString& sectionID, bool withTasks) {
    if (const std::optional<QUuid> id = idFromText(sectionID))
        deleteSection(*id, withTasks);
}

void Boards::toggleSectionCollapsed(const QString& sectionID) {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? m_store.section(*id) : std::nullopt;
    if (section)
        m_store.setSectionCollapsed(section->id, !section->isCollapsed());
}

void Boards::deleteSection(const QUuid& sectionID, bool withTasks) {
    const std::optional<ProjectSection> section = m_store.section(sectionID);
    if (!section)
        return;
    const QString toast = QStringLiteral("Deleted ") + quoted(section->name) + QStringLiteral(" section");
    m_undo.undoableEdit(QStringLiteral("Delete section"), toast, [&] { m_store.deleteSection(sectionID, withTasks); });
    m_selection.dropMissingSelection();
}

void Boards::renameSection(const QUuid& sectionID, const QString& name) {
    m_undo.undoableEdit(QStringLiteral("Rename section"), std::nullopt, [&] { m_store.renameSection(sectionID, name); });
}

void Boards::moveSection(const QUuid& sectionID, qsizetype position) {
    m_undo.undoableEdit(QStringLiteral("Move section"), std::nullopt, [&] { m_store.reorderSection(sectionID, position); });
}

// MARK: Cards

QString Boards::boardCardDetail(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task)
        return {};
    const std::optional<Project> project = m_store.project(task->projectID());
    QString line = BoardCardText::detailLine(*task, project ? project->name : QString());
    // A due set without words (from a date picker) still reads as its day.
    if (task->due() && task->due()->string.isEmpty())
        line += rowDueLabel(*task->due(), m_store.calendar(), m_store.now());
    return line;
}

QStringList Boards::boardCardSubtasks(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task || task->isCollapsed() || m_drafts.draftFlow(task->id()))
        return {};
    const QList<TaskItem> children = m_store.children(task->id());
    QList<QUuid> childIDs;
    for (const TaskItem& child : children)
        childIDs << child.id();
    const QSet<QUuid> shown = m_page.showsOf(childIDs);
    QStringList out;
    for (const QUuid& childID : childIDs) {
        if (shown.contains(childID))
            out << idText(childID);
    }
    return out;
}

}  // namespace qiro
