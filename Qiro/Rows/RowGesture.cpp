#include "Qiro/Rows/RowGesture.h"

#include <QLineF>
#include <QRegularExpression>

namespace qiro {

QRectF RowGesture::boxRect(const RowFacts& facts) {
    if (facts.boardCard)
        return {11, 11, 24, 24};
    if (facts.child)
        return {10, 4, 24, 24};
    return {10, 8, 24, 24};
}

QRectF RowGesture::grownBoxRect(const RowFacts& facts) {
    return boxRect(facts).adjusted(-1, -1, 1, 1);
}

// QRectF::contains excludes nothing on the far edges for points, which is
// what a press test on a closed rectangle wants.
static bool holds(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

QList<RowEvent> RowGesture::press(const RowFacts& facts, QPointF point) {
    m_downAt = point;
    if (holds(boxRect(facts), point)) {
        m_tracking = Tracking::box;
        return {RowEvent::boxDown};
    }
    m_tracking = Tracking::row;
    return {};
}

QList<RowEvent> RowGesture::move(const RowFacts& facts, QPointF point) {
    switch (m_tracking) {
    case Tracking::idle:
    case Tracking::dragging:
        return {};
    case Tracking::box:
        if (holds(grownBoxRect(facts), point))
            return {};
        m_tracking = Tracking::idle;
        return {RowEvent::boxCancel};
    case Tracking::row:
        if (QLineF(m_downAt, point).length() < dragThreshold || facts.drag == RowDragStyle::none)
            return {};
        m_tracking = Tracking::dragging;
        return {RowEvent::startDrag};
    }
    return {};
}

QList<RowEvent> RowGesture::release(const RowFacts& facts, QPointF point, const QRectF& bounds) {
    switch (m_tracking) {
    case Tracking::idle:
    case Tracking::dragging:
        return {};
    case Tracking::box:
        m_tracking = Tracking::idle;
        return {holds(grownBoxRect(facts), point) ? RowEvent::boxUp : RowEvent::boxCancel};
    case Tracking::row:
        m_tracking = Tracking::idle;
        if (holds(bounds, point))
            return {RowEvent::click};
        return {};
    }
    return {};
}

QList<RowEvent> RowGesture::cancelPress() {
    if (m_tracking != Tracking::box)
        return {};
    m_tracking = Tracking::idle;
    return {RowEvent::boxCancel};
}

void RowGesture::dragEnded() {
    m_tracking = Tracking::idle;
}

// The row and its box share one table; they differ in what Return does and
// in which gate lets Space press the box.
static QList<RowEvent> keyDown(const RowFacts& facts, RowKey key, bool autoRepeat, RowEvent onReturn, bool spaceOn) {
    switch (key) {
    case RowKey::returnKey:
    case RowKey::enter:
        return {onReturn};
    case RowKey::space:
        if (!spaceOn)
            return {RowEvent::passOn};
        return autoRepeat ? QList<RowEvent>{} : QList<RowEvent>{RowEvent::boxDown};
    case RowKey::escape:
        return {facts.hasEscape ? RowEvent::escape : RowEvent::boxCancel};
    case RowKey::shiftF10:
    case RowKey::menuKey:
        // The menu belongs to the row; from the box the keys reach it too.
        return {RowEvent::showMenu};
    case RowKey::other:
        break;
    }
    return {RowEvent::passOn};
}

QList<RowEvent> RowGesture::rowKeyDown(const RowFacts& facts, RowKey key, bool autoRepeat) {
    return keyDown(facts, key, autoRepeat, RowEvent::open, facts.rowKeysEnabled);
}

QList<RowEvent> RowGesture::rowKeyUp(const RowFacts& facts, RowKey key) {
    if (key == RowKey::space && facts.rowKeysEnabled)
        return {RowEvent::boxUp};
    return {RowEvent::passOn};
}

QList<RowEvent> RowGesture::boxKeyDown(const RowFacts& facts, RowKey key, bool autoRepeat) {
    return keyDown(facts, key, autoRepeat, RowEvent::boxActivate, facts.boxKeysEnabled);
}

QList<RowEvent> RowGesture::boxKeyUp(const RowFacts& facts, RowKey key) {
    if (key == RowKey::space && facts.boxKeysEnabled)
        return {RowEvent::boxUp};
    return {RowEvent::passOn};
}

QList<QUuid> RowGesture::dropIDs(const QString& text) {
    static const QRegularExpression newline(QStringLiteral("[\\x{000A}\\x{000B}\\x{000C}\\x{000D}\\x{0085}"
                                                           "\\x{2028}\\x{2029}]"));
    QList<QUuid> ids;
    for (const QString& line : text.split(newline, Qt::SkipEmptyParts)) {
        // Exactly 8-4-4-4-12 hex digits; QUuid alone also takes braces.
        if (line.size() != 36)
            continue;
        const QUuid id = QUuid::fromString(line);
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

int RowGesture::dropStep(qreal windowDX) {
    if (std::abs(windowDX) < structureDropDistance)
        return 0;
    return windowDX > 0 ? 1 : -1;
}

bool RowGesture::plainDropMoves(const QUuid& row, const QList<QUuid>& dropped, const QList<QUuid>& peers) {
    if (dropped.isEmpty())
        return false;
    if (dropped.size() > 1)
        return true;
    const QUuid& moved = dropped.constFirst();
    if (moved == row)
        return false;
    const qsizetype at = peers.indexOf(moved);
    return at < 0 || at + 1 >= peers.size() || peers.at(at + 1) != row;
}

QString RowGesture::toolTip(const RowFacts& facts, QPointF point, qreal rowWidth, const QString& boxTip,
                            const std::optional<QString>& projectTip, std::optional<qreal> trailingLabelWidth) {
    if (holds(boxRect(facts), point))
        return boxTip;
    if (!projectTip)
        return {};
    const qreal label = trailingLabelWidth ? *trailingLabelWidth + 10 : 0;
    const qreal edge = rowWidth - 10 - label - 8;
    if (point.x() >= edge - 3 && point.x() <= edge + 11 && point.y() <= 24)
        return *projectTip;
    return {};
}

}  // namespace qiro
