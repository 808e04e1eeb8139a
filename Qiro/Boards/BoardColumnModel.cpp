#include "Qiro/Boards/BoardColumnModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Boards/BoardDrop.h"
#include "Qiro/Boards/Boards.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QRectF>
#include <QVariant>

namespace qiro {

BoardColumnModel::BoardColumnModel(QObject* parent) : IdListModel(parent) {
    m_watch.follow(nullptr, this, [this] { rebuild(); });
    connect(&m_geometry, &BoardGeometry::scrolled, this, [this](double y) {
        if (m_views && BoardDrop::valid(*m_views, m_section))
            BoardDrop::land(*m_views, m_section, m_shown, m_geometry.frames(), y);
    });
}

BoardColumnModel::~BoardColumnModel() {
    m_geometry.stopAutoscroll();
}

PageViews* BoardColumnModel::views() const { return m_views; }

void BoardColumnModel::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &BoardColumnModel::viewsChanged, [this](PageViews* old) {
        if (old) {
            disconnect(old, nullptr, this, nullptr);
            disconnect(&old->boards(), nullptr, this, nullptr);
        }
        m_watch.follow(m_views, this, [this] { rebuild(); });
        if (!m_views)
            return;
        Boards* boards = &m_views->boards();
        connect(boards, &Boards::draggedBoardTaskChanged, this, [this] { m_watch.schedule(); });
        connect(boards, &Boards::boardLandingChanged, this, [this] {
            // The column going away or losing the landing ends its scrolling.
            if (!m_views->boards().draggedBoardTask())
                m_geometry.stopAutoscroll();
        });
    });
    if (changed)
        refresh();
}

QString BoardColumnModel::sectionID() const {
    return m_sectionID.isNull() ? QString() : uuidString(m_sectionID);
}

void BoardColumnModel::setSectionID(const QString& id) {
    const QUuid parsed = QUuid::fromString(id);
    if (parsed == m_sectionID)
        return;
    m_sectionID = parsed;
    Q_EMIT sectionChanged();
    refresh();
}

QString BoardColumnModel::projectID() const {
    return m_projectID.isNull() ? QString() : uuidString(m_projectID);
}

void BoardColumnModel::setProjectID(const QString& id) {
    const QUuid parsed = QUuid::fromString(id);
    if (parsed == m_projectID)
        return;
    m_projectID = parsed;
    Q_EMIT sectionChanged();
    refresh();
}

void BoardColumnModel::resolveSection() {
    m_section = ProjectSection();
    if (!m_views || m_sectionID.isNull() || m_projectID.isNull())
        return;
    if (m_sectionID == m_projectID) {
        m_section = ProjectSection::noSectionPlaceholder(m_projectID);
        return;
    }
    if (std::optional<ProjectSection> s = m_views->store().section(m_sectionID))
        m_section = std::move(*s);
}

void BoardColumnModel::refresh() {
    m_watch.schedule();
    m_watch.flush();
}

std::optional<qsizetype> BoardColumnModel::draggedIndex() const {
    if (!m_dragged)
        return std::nullopt;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (m_shown.at(i).id() == *m_dragged)
            return i;
    }
    return std::nullopt;
}

int BoardColumnModel::endIndex() const {
    const std::optional<qsizetype> dragged = draggedIndex();
    return int(BoardSizes::endIndex(m_shown.size(),
                                    dragged ? std::optional<std::int64_t>(*dragged) : std::nullopt));
}

void BoardColumnModel::rebuild() {
    resolveSection();
    QList<TaskItem> shown;
    if (m_views && !m_section.id.isNull())
        shown = m_views->projector().boardColumn(m_section).shown();
    const std::optional<QUuid> dragged = m_views ? m_views->boards().draggedBoardTask() : std::nullopt;

    // A kept row changed when its task, its position relative to the dragged
    // card or its dragging flag changed.
    QHash<QString, TaskItem> oldTasks;
    for (const TaskItem& task : std::as_const(m_shown))
        oldTasks.insert(uuidString(task.id()), task);
    const QHash<QString, qsizetype> oldPositions = m_positions;
    const std::optional<QUuid> oldDragged = m_dragged;
    const std::optional<qsizetype> oldDraggedIndex = draggedIndex();

    m_shown = shown;
    m_dragged = dragged;
    m_positions.clear();
    QStringList ids;
    ids.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        ids.append(uuidString(shown.at(i).id()));
        m_positions.insert(ids.constLast(), i);
    }
    const std::optional<qsizetype> newDraggedIndex = draggedIndex();
    int needsYou = 0;
    if (m_views) {
        for (const TaskItem& task : std::as_const(m_shown)) {
            if (m_views->rows().taskNeedsYou(task))
                ++needsYou;
        }
    }
    m_needsYou = needsYou;

    applyIds(ids, [&](const QString& id) {
        const auto old = oldTasks.constFind(id);
        if (old == oldTasks.cend())
            return false;
        const qsizetype now = m_positions.value(id);
        const auto before = oldPositions.constFind(id);
        if (before == oldPositions.cend() || *before != now)
            return true;
        if (oldDragged != m_dragged || oldDraggedIndex != newDraggedIndex)
            return true;
        return !(*old == m_shown.at(now));
    });
    // Frames of cards that left the column go too.
    for (auto it = oldTasks.cbegin(); it != oldTasks.cend(); ++it) {
        if (!m_positions.contains(it.key()))
            m_geometry.forget(it->id());
    }
    Q_EMIT columnChanged();
}

QVariant BoardColumnModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const qsizetype row = index.row();
    const std::optional<qsizetype> dragged = draggedIndex();
    switch (role) {
    case TaskIDRole:
        return ids().at(row);
    case PositionRole:
        return int(row);
    case LandingIndexRole:
        return int(BoardSizes::gapIndex(row, dragged ? std::optional<std::int64_t>(*dragged) : std::nullopt));
    case DraggingRole:
        return dragged && *dragged == row;
    default:
        return {};
    }
}

QHash<int, QByteArray> BoardColumnModel::roleNames() const {
    return {{TaskIDRole, "taskID"}, {LandingIndexRole, "landingIndex"}, {DraggingRole, "dragging"},
            {PositionRole, "position"}};
}

void BoardColumnModel::recordFrame(const QString& taskID, qreal y, qreal width, qreal height, int landingIndex) {
    const QUuid id = QUuid::fromString(taskID);
    if (id.isNull() || !m_views)
        return;
    const std::optional<BoardLanding>& landing = m_views->boards().boardLanding();
    const std::optional<std::int64_t> here =
        landing && landing->section == m_section.id ? std::optional<std::int64_t>(landing->index) : std::nullopt;
    m_geometry.record(id, QRectF(0, y, width, height),
                      BoardSizes::slotShift(m_views->boards().draggedBoardTask().has_value(), here, landingIndex,
                                            landing.has_value()));
}

void BoardColumnModel::forgetFrame(const QString& taskID) {
    m_geometry.forget(QUuid::fromString(taskID));
}

QString BoardColumnModel::addTask(int, const QString& text) {
    if (!m_views || m_section.id.isNull() || m_section.isArchived())
        return {};
    const std::optional<QUuid> section = m_section.isPlaceholder() ? std::nullopt : std::optional<QUuid>(m_section.id);
    const PageEdits::InlineAddResult result =
        m_views->pageEdits().addTaskInline(text, m_section.projectID, section, std::nullopt);
    refresh();
    if (result == PageEdits::InlineAddResult::fieldsOnly)
        return QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself.");
    return {};
}

bool BoardColumnModel::dragMoved(qreal y) {
    if (!m_views || !BoardDrop::valid(*m_views, m_section))
        return false;
    BoardDrop::land(*m_views, m_section, m_shown, m_geometry.frames(), y);
    m_geometry.startAutoscroll(y);
    return true;
}

void BoardColumnModel::dragExited() {
    m_geometry.stopAutoscroll();
    if (m_views)
        BoardDrop::exit(*m_views, m_section);
}

bool BoardColumnModel::dropped() {
    m_geometry.stopAutoscroll();
    if (!m_views)
        return false;
    return BoardDrop::perform(*m_views, m_section, m_shown);
}

}  // namespace qiro
