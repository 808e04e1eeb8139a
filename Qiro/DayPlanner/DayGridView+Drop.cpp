// Drops on the day grid: a task row's UUID text places the task, the grid's
// own task-block drag ("day-block:" and the block's id, read from the
// model's drag state) moves the block; both land on the nearest free span.

#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"

#include <QMimeData>

namespace qiro {

namespace {
const QString kDayBlockKey = QStringLiteral("com.fernwick.qiro.day-block");
}  // namespace

std::optional<DayGridView::DropTarget> DayGridView::dropTarget(const QString& text, QPointF point) const {
    if (text.isEmpty() || !m_views)
        return std::nullopt;
    std::optional<DayBlock> dragged;
    QUuid taskID;
    const std::optional<DayBlockDragText::Parsed> parsed = DayBlockDragText::parse(text);
    if (!parsed)
        return std::nullopt;
    if (parsed->kind == DayBlockDragText::Parsed::Kind::block) {
        for (const DayBlock& b : m_blocks) {
            if (b.id == parsed->id) {
                if (!b.kind.isTask())
                    return std::nullopt;
                dragged = b;
                taskID = *b.taskID();
                break;
            }
        }
        if (!dragged)
            return std::nullopt;
    } else {
        taskID = parsed->id;
        if (!m_views->store().task(taskID))
            return std::nullopt;
        for (const DayBlock& b : m_blocks) {
            if (b.taskID() == taskID) {
                dragged = b;
                break;
            }
        }
    }
    const double offset = m_dragBlock ? m_dragOffset : 0;
    const std::int64_t length = dragged ? dragged->span.end - dragged->span.start : DayPlacement::defaultLength;
    const double want = DayGridGeometry::minuteAt(point.y()) - offset;
    const std::optional<DaySpan> span = DayPlacement::nearestFreeSpan(
        length, want, occupiedSpans(dragged ? std::optional<QUuid>(dragged->id) : std::nullopt));
    if (!span)
        return std::nullopt;
    return DropTarget{dragged, taskID, *span};
}

void DayGridView::setLanding(const std::optional<DaySpan>& landing) {
    if (m_landing == landing)
        return;
    const bool wasShown = m_landing.has_value();
    m_landing = landing;
    layoutCheckboxes();
    repaint();
    if (wasShown != m_landing.has_value())
        Q_EMIT landingShownChanged();
}

bool DayGridView::dragMoved(const QString& text, QPointF point) {
    const std::optional<DropTarget> target = dropTarget(text, point);
    setLanding(target ? std::optional<DaySpan>(target->span) : std::nullopt);
    return target.has_value();
}

void DayGridView::dragExited() {
    setLanding(std::nullopt);
}

bool DayGridView::dropped(const QString& text, QPointF point) {
    const std::optional<DropTarget> target = dropTarget(text, point);
    if (!target || !m_views) {
        setLanding(std::nullopt);
        return false;
    }
    const DayBlock block(target->dragged ? target->dragged->id : QUuid::createUuid(), m_day, target->span,
                         DayBlock::Kind::task(target->taskID));
    QList<DaySpan> busy;
    for (const DayEvent& event : std::as_const(m_events))
        busy.append(event.span);
    const auto placeIt = [&] { return m_views->store().placeBlock(block, busy); };
    // A block already on the day that lands elsewhere is one Undo step; a
    // task placed anew can go back to To place by a drag.
    const bool moved = target->dragged && target->dragged->span != target->span;
    const bool placed = moved ? m_views->undoToasts().undoableEdit(
                                    QStringLiteral("Move block"),
                                    QStringLiteral("Block moved to ") + timeText(target->span.start), placeIt)
                              : placeIt();
    if (placed)
        m_removed.reset();
    else
        showOccupied();
    setLanding(std::nullopt);
    return placed;
}

QString DayGridView::dropText(const QMimeData* mime) const {
    if (!mime)
        return {};
    if (mime->hasFormat(kDayBlockKey) && m_views)
        return m_views->dayPlanner().draggedDayBlockText();
    return mime->text();
}

void DayGridView::dragEnterEvent(QDragEnterEvent* event) {
    const QString text = dropText(event->mimeData());
    if (!DayBlockDragText::parse(text)) {
        event->ignore();
        return;
    }
    event->setAccepted(dragMoved(text, event->position()));
    // Keep the moves coming even where this point would not land.
    event->accept();
}

void DayGridView::dragMoveEvent(QDragMoveEvent* event) {
    const bool lands = dragMoved(dropText(event->mimeData()), event->position());
    if (lands)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayGridView::dragLeaveEvent(QDragLeaveEvent*) {
    dragExited();
}

void DayGridView::dropEvent(QDropEvent* event) {
    if (dropped(dropText(event->mimeData()), event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace qiro
