#include "QiroDesign/Marks/RestingBoxGlyph.h"

#include "QiroDesign/Marks/CheckShape.h"
#include "QiroDesign/Marks/TaskBoxGeometry.h"
#include "QiroDesign/Tokens.h"

#include <QPainter>

namespace qiro {

void paintRestingBox(QPainter& painter, QPointF centre, bool checked, Priority priority, qreal size, bool dark) {
    painter.save();
    painter.translate(centre);
    centre = QPointF(0, 0);
    const QPainterPath& box = taskbox::boxShape(size).outline;
    painter.fillPath(box, Tokens::theme(Tokens::Theme::AccentWash, dark));
    QPen outline(taskbox::outlineColour(priority, dark), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter.strokePath(box, outline);
    if (checked) {
        QPen check(Tokens::theme(Tokens::Theme::Accent, dark), 1.8 * taskbox::unit(size), Qt::SolidLine,
                   Qt::RoundCap, Qt::RoundJoin);
        check.setMiterLimit(10);
        painter.strokePath(checkShapePath(taskbox::boxRect(centre, size)), check);
    }
    painter.restore();
}

void RestingBoxGlyph::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    Q_EMIT lookChanged();
    repaint();
}

void RestingBoxGlyph::setPriority(int priority) {
    const Priority p = priorityFromRaw(priority).value_or(Priority::p4);
    if (m_priority == p)
        return;
    m_priority = p;
    Q_EMIT lookChanged();
    repaint();
}

void RestingBoxGlyph::setSize(qreal size) {
    if (!(size >= 0) || m_size == size)
        return;
    m_size = size;
    relayoutCanvas();
    Q_EMIT lookChanged();
}

qreal RestingBoxGlyph::overhang() const {
    return taskbox::overhangFor(m_size, 0.5, 1.5);
}

void RestingBoxGlyph::paintMark(QPainter& painter, QPointF centre) const {
    paintRestingBox(painter, centre, m_checked, m_priority, m_size, dark());
}

}  // namespace qiro
