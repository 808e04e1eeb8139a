#include "QiroDesign/Marks/RestingBoxGlyph.h"

#include "QiroDesign/Marks/CheckShape.h"
#include "QiroDesign/Marks/MarkPictures.h"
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
    QPen outline(Tokens::forPriority(priority, dark), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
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

MarkItem::MarkPainting RestingBoxGlyph::painting() const {
    return [checked = m_checked, priority = m_priority, size = m_size, reach = overhang(), dark = dark()](
               QPainter& painter, QPointF centre) {
        const qint32 facts[] = {checked, qint32(priority), dark};
        QByteArray key("resting");
        key.append(reinterpret_cast<const char*>(facts), sizeof(facts));
        key.append(reinterpret_cast<const char*>(&size), sizeof(size));
        // Every task row shows one: a still picture drawn once per look.
        MarkPictures::paint(painter, centre, size / 2 + reach, key, [=](QPainter& p, QPointF c) {
            paintRestingBox(p, c, checked, priority, size, dark);
        });
    };
}

}  // namespace qiro
