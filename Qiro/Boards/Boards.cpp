// Board drag state, the section headers' operations and the card helpers.

#include "Qiro/Boards/BoardCardText.h"
#include "Qiro/Boards/SectionRules.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Rows/RowDueLabel.h"

#include <algorithm>

namespace qiro {

namespace {

std::optional<ProjectSection> sectionWithID(const Store& store, const QUuid& id) {
    const QList<ProjectSection>& sections = store.snapshot().sections;
    const auto it = std::find_if(sections.cbegin(), sections.cend(), [&](const ProjectSection& s) { return s.id == id; });
    if (it == sections.cend())
        return std::nullopt;
    return *it;
}

}  // namespace

// MARK: Landing

void AppModel::setBoardLanding(const std::optional<BoardLanding>& landing) {
    if (m_boardLanding == landing)
        return;
    const std::optional<BoardLanding> old = m_boardLanding;
    m_boardLanding = landing;
    moveLandingMark(old, landing);
    Q_EMIT boardLandingChanged();
}

BoardLandingMark* AppModel::landingMark(const QUuid& section, std::int64_t index) {
    const BoardLanding key{section, index};
    if (BoardLandingMark* mark = m_landingMarks.value(key))
        return mark;
    auto* mark = new BoardLandingMark(m_boardLanding == key, this);
    m_landingMarks.insert(key, mark);
    return mark;
}

BoardLandingMark* AppModel::landingMark(const QString& section, int index) {
    const std::optional<QUuid> id = idFromText(section);
    return id ? landingMark(*id, index) : nullptr;
}

void AppModel::moveLandingMark(const std::optional<BoardLanding>& from, const std::optional<BoardLanding>& to) {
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

void AppModel::setDraggedBoardTask(const std::optional<QUuid>& taskID) {
    // The end of a card drag (drop or cancel) also ends its landing.
    if (!taskID)
        setBoardLanding(std::nullopt);
    assign(m_draggedBoardTask, taskID, &AppModel::draggedBoardTaskChanged);
}

void AppModel::setDraggedSection(const std::optional<QUuid>& sectionID) {
    assign(m_draggedSection, sectionID, &AppModel::draggedSectionChanged);
}

// MARK: Section headers

bool AppModel::canMoveSection(const QString& sectionID, int delta) const {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? sectionWithID(m_store, *id) : std::nullopt;
    if (!section)
        return false;
    return SectionRules::canMove(*section, m_store.sections(section->projectID, false), delta);
}

void AppModel::moveSectionBy(const QString& sectionID, int delta) {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? sectionWithID(m_store, *id) : std::nullopt;
    if (!section || !canMoveSection(sectionID, delta))
        return;
    if (const std::optional<qsizetype> index =
            SectionRules::movedIndex(section->id, m_store.sections(section->projectID, false), delta))
        moveSection(section->id, *index);
}

void AppModel::beginSectionDrag(const QString& sectionID) {
    const std::optional<QUuid> id = idFromText(sectionID);
    if (!id)
        return;
    // The placeholder is never stored: its id is its project's.
    const std::optional<ProjectSection> section = sectionWithID(m_store, *id);
    setDraggedSection(section ? SectionRules::dragged(*section) : std::nullopt);
}

bool AppModel::acceptsSectionDrop(const QString& targetID) const {
    const std::optional<QUuid> id = idFromText(targetID);
    if (!id)
        return false;
    std::optional<ProjectSection> target = sectionWithID(m_store, *id);
    if (!target) {
        if (!m_store.project(*id))
            return false;
        target = ProjectSection::noSectionPlaceholder(*id);
    }
    return SectionRules::acceptsDrop(m_draggedSection, *target, m_store.snapshot().sections);
}

bool AppModel::dropSectionOnto(const QString& targetID) {
    if (!acceptsSectionDrop(targetID) || !m_draggedSection)
        return false;
    const QUuid target = *idFromText(targetID);
    const std::optional<ProjectSection> section = sectionWithID(m_store, target);
    if (!section)
        return false;
    const std::optional<qsizetype> index = SectionRules::movedIndex(target, m_store.sections(section->projectID, false), 0);
    if (!index)
        return false;
    moveSection(*m_draggedSection, *index);
    setDraggedSection(std::nullopt);
    return true;
}

void AppModel::renameSection(const QString& sectionID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(sectionID))
        renameSection(*id, name);
}

void AppModel::deleteSection(const QString& sectionID, bool withTasks) {
    if (const std::optional<QUuid> id = idFromText(sectionID))
        deleteSection(*id, withTasks);
}

void AppModel::toggleSectionCollapsed(const QString& sectionID) {
    const std::optional<QUuid> id = idFromText(sectionID);
    const std::optional<ProjectSection> section = id ? sectionWithID(m_store, *id) : std::nullopt;
    if (section)
        m_store.setSectionCollapsed(section->id, !section->isCollapsed());
}

// MARK: Cards

QString AppModel::boardCardDetail(const QString& taskID) const {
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

QStringList AppModel::boardCardSubtasks(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task || task->isCollapsed() || hasHandoffDraft(task->id()))
        return {};
    const QSet<QUuid>& shown = currentProjection()->matches();
    QStringList out;
    for (const TaskItem& child : m_store.children(task->id())) {
        if (shown.contains(child.id()))
            out << idText(child.id());
    }
    return out;
}

}  // namespace qiro
