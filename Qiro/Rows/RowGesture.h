#pragma once
// What a gesture on a task row means, worked out from positions, keys and
// modifier flags alone: the press-drag-release machine, the two key tables
// (row and completion box), the drop decision, the tooltip regions and the
// completion box rectangle. RowSurface only turns Qt events into calls here
// and the answers into signals, so every rule is testable without a window.
//
// Coordinates are the row's own: origin at the top-left corner, y down.
// Main thread only (like every row).

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

// What dragging a row does.
enum class RowDragStyle { none, reorder, lifted };

// What the row told the surface that the rules read.
struct RowFacts {
    bool child = false;       // a subtask row: the box sits 4 higher
    bool boardCard = false;   // a board card: the box has the card's place
    RowDragStyle drag = RowDragStyle::none;
    bool hasEscape = false;   // the row handles Escape itself
    bool rowKeysEnabled = false;
    bool boxKeysEnabled = false;
};

// One thing a gesture asks the surface to do or report, in order.
enum class RowEvent {
    boxDown, boxUp, boxCancel, escape, click, startDrag, showMenu, open, boxActivate, passOn,
};

enum class RowKey { returnKey, enter, space, escape, shiftF10, menuKey, other };

class RowGesture {
public:
    enum class Tracking { idle, box, row, dragging };

    // Moves at least this far (Euclidean, points) turn a row press into a drag.
    static constexpr qreal dragThreshold = 3.0;
    // A drop at least this far sideways from the drag's start is a structure drop.
    static constexpr qreal structureDropDistance = 32.0;

    // The completion box: 24 x 24 at (11, 11) on a card, (10, 4) on a subtask
    // row, (10, 8) elsewhere. A card keeps its place even as a subtask.
    static QRectF boxRect(const RowFacts& facts);
    // The box grown by one point on every side: press tests after the first.
    static QRectF grownBoxRect(const RowFacts& facts);

    Tracking tracking() const { return m_tracking; }
    QPointF downAt() const { return m_downAt; }

    // Mouse: `bounds` is the row's frame (0, 0, w, h).
    QList<RowEvent> press(const RowFacts& facts, QPointF point);
    QList<RowEvent> move(const RowFacts& facts, QPointF point);
    QList<RowEvent> release(const RowFacts& facts, QPointF point, const QRectF& bounds);
    // A held box press is abandoned (the row went away, focus left the box).
    QList<RowEvent> cancelPress();
    // The drag session of this row ended, whatever its outcome.
    void dragEnded();

    // Key tables. `autoRepeat` presses of Space are ignored.
    static QList<RowEvent> rowKeyDown(const RowFacts& facts, RowKey key, bool autoRepeat);
    static QList<RowEvent> rowKeyUp(const RowFacts& facts, RowKey key);
    static QList<RowEvent> boxKeyDown(const RowFacts& facts, RowKey key, bool autoRepeat);
    static QList<RowEvent> boxKeyUp(const RowFacts& facts, RowKey key);

    // Drop text: one id per line; every newline kind separates lines (LF, VT,
    // FF, CR, U+0085, U+2028, U+2029); lines that are no UUID are skipped.
    static QList<QUuid> dropIDs(const QString& text);
    // 0 for a plain drop (|dx| < 32), else +1 (right) or -1 (left).
    static int dropStep(qreal windowDX);
    // Whether a plain drop of `dropped` on the row of `row`, whose drop peers
    // are `peers` (in list order), would move anything: a drop lands at the
    // row's place, before it, so a row dropped on itself or on the peer right
    // after it stays where it is. Nothing dropped moves nothing.
    static bool plainDropMoves(const QUuid& row, const QList<QUuid>& dropped, const QList<QUuid>& peers);

    // The tooltip at a point: the box tip over the exact box; the project tip
    // over a 14-point strip at the top (y <= 24) just left of the trailing
    // label (`trailingLabelWidth` is its text width, absent without a label);
    // otherwise empty.
    static QString toolTip(const RowFacts& facts, QPointF point, qreal rowWidth, const QString& boxTip,
                           const std::optional<QString>& projectTip, std::optional<qreal> trailingLabelWidth);

    // Keyboard reachability: a row (or its box) laid out entirely right of
    // the window's content (its left edge, in content coordinates, at or past
    // the content's right edge) is skipped by Tab.
    static bool keyReachable(qreal contentRight, qreal viewLeft) { return viewLeft < contentRight; }

private:
    Tracking m_tracking = Tracking::idle;
    QPointF m_downAt;
};

}  // namespace qiro
