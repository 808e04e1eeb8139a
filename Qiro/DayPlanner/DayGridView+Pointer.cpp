// The day grid under the mouse: hover and the resize cursor, drawing a new
// block, resizing, moving a placeholder, carrying a task block (to a new
// time on the grid, or out of it), clicks,
// the placeholder's × and the removed-block strip's Undo; the autoscroll of
// the page while a gesture's pointer is near its top or bottom edge.

#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Foundation/Text.h"

#include <QCursor>
#include <QLineF>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <QRectF>

namespace qiro {

using namespace DayGridGeometry;

namespace {
constexpr double kThreshold = 3.0;

bool sameID(const std::optional<QUuid>& a, const std::optional<QUuid>& b) {
    return a == b;
}
}  // namespace

// MARK: Hover

void DayGridView::updateCursor(QPointF point) {
    if (resizeEdgeBlock(point))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void DayGridView::hoverTo(QPointF point) {
    const std::optional<DayBlock> under = block(point);
    const std::optional<DayBlock> edge = resizeEdgeBlock(point);
    const std::optional<QUuid> newHovered = under ? std::optional<QUuid>(under->id) : std::nullopt;
    const std::optional<QUuid> newEdge = edge ? std::optional<QUuid>(edge->id) : std::nullopt;
    if (edge)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    if (sameID(newHovered, m_hovered) && sameID(newEdge, m_hoveredEdge))
        return;
    m_hovered = newHovered;
    m_hoveredEdge = newEdge;
    updateLip(true);
    repaint();
}

void DayGridView::hoverLeft() {
    if (!m_hovered && !m_hoveredEdge)
        return;
    m_hovered.reset();
    m_hoveredEdge.reset();
    updateLip(true);
    repaint();
}

void DayGridView::hoverMoveEvent(QHoverEvent* event) {
    hoverTo(event->position());
}

void DayGridView::hoverLeaveEvent(QHoverEvent*) {
    hoverLeft();
}

// MARK: Press, drag, release

void DayGridView::press(QPointF point, Qt::KeyboardModifiers modifiers) {
    if (m_editor)
        finishEditing(false);
    m_anchor = point;
    m_keyboardCursor = false;
    setTabFocused(false);
    if (m_removed) {
        const QRectF r = blockRect(m_removed->span, width());
        if (DayGridGeometry::contains(r, point) && point.x() > width() - 48) {
            restoreRemoved();
            return;
        }
    }
    m_removed.reset();
    const std::optional<DayBlock> b = block(point);
    if (!b) {
        if (point.x() >= gutter) {
            m_drawPlaceholder = modifiers & Qt::ShiftModifier;
            m_interaction = Interaction{Gesture::draw, DayBlock()};
        }
    } else {
        m_selected = b->id;
        const DayGridLane lane = lanes().of(*b);
        const QRectF r = blockRect(b->span, width(), lane);
        if (DayGridGeometry::contains(resizeEdgeRect(b->span, width(), lane), point)) {
            m_interaction = Interaction{Gesture::resize, *b};
            m_dragOffset = minuteAt(point.y()) - double(b->span.end);
            m_resizeStopped = false;
        } else if (b->kind.isGhost() && point.x() > r.right() - 26 && point.y() < r.top() + 22 && m_hovered == b->id) {
            removePlaceholder(*b);
            return;
        } else {
            m_interaction = Interaction{Gesture::move, *b};
        }
    }
    updateLip(true);
    repaint();
}

void DayGridView::dragTo(QPointF p) {
    if (m_dragBlock) {
        moveProxy(p);
        // The grid keeps the pointer while its own block is carried: it
        // shows the landing itself wherever the pointer is over it.
        followOwnDrag(p);
        return;
    }
    if (!m_interaction || QLineF(m_anchor, p).length() <= kThreshold)
        return;
    const DayBlock b = m_interaction->block;
    switch (m_interaction->gesture) {
    case Gesture::resize: {
        const double want = minuteAt(p.y()) - m_dragOffset;
        const DaySpan span = DayPlacement::resizedSpan(b.span, want, occupiedSpans(b.id));
        const std::int64_t snapped = DayPlacement::snap(want);
        m_resizeStopped = snapped != span.end;
        m_resizeWant = snapped;
        if (m_preview && m_preview->span == span)
            return;
        DayBlock resized = b;
        resized.span = span;
        m_preview = resized;
        break;
    }
    case Gesture::move: {
        if (b.kind.isTask()) {
            startBlockDrag(b, p);
            return;
        }
        const double want = double(b.span.start) + minuteAt(p.y()) - minuteAt(m_anchor.y());
        if (const std::optional<DaySpan> span =
                DayPlacement::nearestFreeSpan(b.span.end - b.span.start, want, occupiedSpans(b.id))) {
            DayBlock moved = b;
            moved.span = *span;
            m_preview = moved;
        }
        break;
    }
    case Gesture::draw: {
        if (const std::optional<DaySpan> span =
                DayPlacement::drawnSpan(minuteAt(m_anchor.y()), minuteAt(p.y()), false, occupiedSpans(std::nullopt))) {
            const QUuid id = m_preview ? m_preview->id : QUuid::createUuid();
            m_preview = DayBlock(id, m_day, *span, DayBlock::Kind::ghost(QString()));
        }
        break;
    }
    }
    layoutCheckboxes();
    updateLip(false);
    repaint();
}

void DayGridView::release(QPointF p) {
    stopAutoscroll();
    if (m_dragBlock) {
        // Released over the grid: the block lands here. Elsewhere the drag
        // drops where it is (the To place list takes the block off the day).
        if (ownsPoint(p))
            dropped(DayBlockDragText::forBlock(m_dragBlock->id), p);
        else
            Q_EMIT dropRequested();
        dragSessionEnded();
        return;
    }
    if (!m_interaction)
        return;
    const Interaction gesture = *m_interaction;
    m_interaction.reset();
    switch (gesture.gesture) {
    case Gesture::resize: {
        // Held back short of the pointer by what lies below: said once let go.
        const DaySpan held = m_preview ? m_preview->span : gesture.block.span;
        const bool stopped = m_resizeStopped && m_resizeWant > held.end;
        if (!m_preview || m_preview->span == gesture.block.span) {
            m_selected = gesture.block.id;
            if (stopped)
                showResizeStop(held);
        } else {
            const DayBlock resized = *m_preview;
            place(resized);
            if (m_views && !m_views->store().dayBlocks(m_day).contains(resized)) {
                showOccupied();
            } else {
                m_resizeUndo = gesture.block;
                if (stopped)
                    showResizeStop(held);
            }
        }
        break;
    }
    case Gesture::move:
        if (m_preview) {
            const DayBlock moved = *m_preview;
            place(moved);
            if (m_views && !m_views->store().dayBlocks(m_day).contains(moved))
                showOccupied();
        } else if (gesture.block.kind.isGhost()) {
            m_preview.reset();
            beginEditing(gesture.block, false);
        } else if (m_views) {
            m_views->sidePane().openTaskInPane(*gesture.block.taskID());
        }
        break;
    case Gesture::draw: {
        const bool click = QLineF(m_anchor, p).length() <= kThreshold;
        const std::optional<DaySpan> span =
            DayPlacement::drawnSpan(minuteAt(m_anchor.y()), minuteAt(p.y()), click, occupiedSpans(std::nullopt));
        m_preview.reset();
        if (span)
            beginEditing(DayBlock(QUuid::createUuid(), m_day, *span, DayBlock::Kind::ghost(QString())),
                         !m_drawPlaceholder);
        break;
    }
    }
    m_preview.reset();
    m_resizeStopped = false;
    const std::optional<DayBlock> edge = resizeEdgeBlock(p);
    m_hoveredEdge = edge ? std::optional<QUuid>(edge->id) : std::nullopt;
    layoutCheckboxes();
    updateLip(true);
    updateCursor(p);
    repaint();
}

// MARK: Autoscroll

void DayGridView::followPointer(QPointF scenePoint) {
    m_pointerScene = scenePoint;
    if (autoscrollSpeed() == 0) {
        stopAutoscroll();
        return;
    }
    if (!m_autoscroll.isActive())
        m_autoscroll.start();
}

double DayGridView::autoscrollSpeed() const {
    // Within the drag threshold nothing moves at all. A task block being
    // carried scrolls the page only while the pointer is over the page
    // (not on its way to the To place list beside it).
    if ((!m_interaction && !m_dragBlock) || !m_scroller)
        return 0;
    if (QLineF(m_anchor, mapFromScene(m_pointerScene)).length() <= kThreshold)
        return 0;
    const QPointF inPage = m_scroller->mapFromScene(m_pointerScene);
    if (m_dragBlock && (inPage.x() < 0 || inPage.x() >= m_scroller->width()))
        return 0;
    const double height = m_scroller->height();
    if (height <= 2 * BoardSizes::kAutoscrollZone)
        return 0;
    return BoardRules::autoscrollSpeed(inPage.y(), 0, height, BoardSizes::kAutoscrollZone,
                                       BoardSizes::kAutoscrollStep);
}

bool DayGridView::autoscrollPass() {
    const double speed = autoscrollSpeed();
    if (speed == 0) {
        stopAutoscroll();
        return false;
    }
    QQuickItem& scroller = *m_scroller;
    const double top = scroller.property("originY").toDouble() - scroller.property("topMargin").toDouble();
    const double bottom = scroller.property("originY").toDouble() + scroller.property("contentHeight").toDouble() +
                          scroller.property("bottomMargin").toDouble() - scroller.height();
    const double before = scroller.property("contentY").toDouble();
    const double after = std::clamp(before + speed, top, std::max(top, bottom));
    if (after == before) {
        stopAutoscroll();
        return false;
    }
    scroller.setProperty("contentY", after);
    // The pointer stands still over the moving grid: the gesture follows it.
    dragTo(mapFromScene(m_pointerScene));
    return true;
}

void DayGridView::stopAutoscroll() {
    if (!m_autoscroll.isActive())
        return;
    m_autoscroll.stop();
}

// A refused move or resize says why instead of snapping back silently.
void DayGridView::showOccupied() {
    if (m_views)
        m_views->undoToasts().showUndoToast(QStringLiteral("That time is now occupied."), false);
}

void DayGridView::showResizeStop(const DaySpan& span) {
    if (!m_views)
        return;
    const QString at = timeText(span.end);
    QString sentence = QStringLiteral("The day plan ends at ") + at + u'.';
    if (span.end < DayPlacement::dayEnd) {
        sentence = QStringLiteral("The block stops at ") + at + QStringLiteral(", where the next block begins.");
        // The first event that begins at or after the block's end, as the
        // resize's own limit counts them.
        const DayEvent* stop = nullptr;
        for (const DayEvent& event : std::as_const(m_events))
            if (event.span.start >= span.end && DayPlacement::floorToStep(event.span.start) == span.end
                && (!stop || event.span.start < stop->span.start))
                stop = &event;
        if (stop)
            sentence = QStringLiteral("The block stops at ") + at + QStringLiteral(", where ")
                       + quoted(text::shownPart(stop->title, 60)) + QStringLiteral(" begins.");
    }
    m_views->undoToasts().showUndoToast(sentence, false);
}

void DayGridView::place(const DayBlock& block) {
    if (m_views) {
        QList<DaySpan> busy;
        for (const DayEvent& event : std::as_const(m_events))
            busy.append(event.span);
        m_views->store().placeBlock(block, busy);
    }
    m_removed.reset();
}

void DayGridView::removePlaceholder(const DayBlock& block) {
    if (m_views)
        m_views->store().removeBlock(block.id);
    m_removed = block;
    m_selected.reset();
    repaint();
}

void DayGridView::restoreRemoved() {
    if (!m_removed)
        return;
    if (m_views) {
        QList<DaySpan> busy;
        for (const DayEvent& event : std::as_const(m_events))
            busy.append(event.span);
        if (m_views->store().placeBlock(*m_removed, busy))
            m_removed.reset();
    }
    repaint();
}

// MARK: A task block leaves the grid

void DayGridView::startBlockDrag(const DayBlock& block, QPointF point) {
    m_dragBlock = block;
    m_dragOffset = minuteAt(m_anchor.y()) - double(block.span.start);
    m_interaction.reset();
    if (m_views)
        m_views->dayPlanner().setDraggedDayBlock(block);
    if (m_dragProxy) {
        const QRectF r = frame(block);
        m_dragProxy->setSize(r.size());
        m_dragProxy->setProperty("grab", QPointF(point.x() - r.left(), m_anchor.y() - r.top()));
    }
    Q_EMIT draggingChanged();
    moveProxy(point);
    followOwnDrag(point);
}

bool DayGridView::ownsPoint(QPointF point) const {
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() && point.y() < height();
}

void DayGridView::followOwnDrag(QPointF point) {
    if (!m_dragBlock)
        return;
    if (ownsPoint(point))
        dragMoved(DayBlockDragText::forBlock(m_dragBlock->id), point);
    else
        dragExited();
}

void DayGridView::moveProxy(QPointF point) {
    if (!m_dragProxy || !m_dragBlock)
        return;
    const QPointF grab = m_dragProxy->property("grab").toPointF();
    const QPointF inParent = m_dragProxy->parentItem() ? mapToItem(m_dragProxy->parentItem(), point) : point;
    m_dragProxy->setPosition(inParent - grab);
}

void DayGridView::dragSessionEnded() {
    const bool was = m_dragBlock.has_value();
    m_dragBlock.reset();
    m_landing.reset();
    m_interaction.reset();
    if (m_views)
        m_views->dayPlanner().setDraggedDayBlock(std::nullopt);
    layoutCheckboxes();
    repaint();
    if (was)
        Q_EMIT draggingChanged();
}

// MARK: Mouse events

void DayGridView::mousePressEvent(QMouseEvent* event) {
    // A press commits an open input first, then the grid takes the keys.
    if (m_editor && event->button() == Qt::LeftButton)
        finishEditing(false);
    forceActiveFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        const QVariantList entries = menuEntriesAt(event->position().x(), event->position().y());
        Q_EMIT menuRequested(event->position().x(), event->position().y(), entries);
        event->accept();
        return;
    }
    press(event->position(), event->modifiers());
    // A gesture's vertical drag is the grid's: the page must not take it to scroll.
    setKeepMouseGrab(m_interaction.has_value());
    event->accept();
}

void DayGridView::mouseMoveEvent(QMouseEvent* event) {
    dragTo(event->position());
    followPointer(event->scenePosition());
    event->accept();
}

void DayGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        release(event->position());
    setKeepMouseGrab(false);
    event->accept();
}

void DayGridView::mouseUngrabEvent() {
    stopAutoscroll();
    setKeepMouseGrab(false);
}

}  // namespace qiro
