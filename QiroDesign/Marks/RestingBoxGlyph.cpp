#include "QiroDesign/Marks/RestingBoxGlyph.h"

#include "QiroDesign/Marks/CheckShape.h"
#include "QiroDesign/Marks/TaskBoxGeometry.h"
#include "QiroDesign/Tokens.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <tuple>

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

namespace {

// The resting box is a still picture that every task row shows: it is
// drawn once per look, scale and sub-pixel place, then copied. Render
// threads (one per window) may paint at once, hence the lock.
struct PictureKey {
    bool checked;
    int priority;
    qreal size;
    bool dark;
    qreal ratio;
    qreal dx;
    qreal dy;
    friend bool operator==(const PictureKey& a, const PictureKey& b) {
        return std::tie(a.checked, a.priority, a.size, a.dark, a.ratio, a.dx, a.dy) ==
               std::tie(b.checked, b.priority, b.size, b.dark, b.ratio, b.dx, b.dy);
    }
};

size_t qHash(const PictureKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.checked, key.priority, key.size, key.dark, key.ratio, key.dx, key.dy);
}

constexpr qsizetype kPictureLimit = 64;

}  // namespace

MarkItem::MarkPainting RestingBoxGlyph::painting() const {
    return [checked = m_checked, priority = m_priority, size = m_size, reach = overhang(), dark = dark()](
               QPainter& painter, QPointF centre) { paintCached(painter, centre, checked, priority, size, reach, dark); };
}

// The box from a small picture cached per look, device pixel ratio and
// sub-pixel offset (shared by every thread that paints, under its lock).
void RestingBoxGlyph::paintCached(QPainter& painter, QPointF centre, bool checked, Priority priority, qreal size,
                                  qreal reach, bool dark) {
    const QTransform& transform = painter.worldTransform();
    QPaintDevice* device = painter.device();
    // Turned or scaled painters draw the paths themselves.
    if (!device || transform.type() > QTransform::TxTranslate) {
        paintRestingBox(painter, centre, checked, priority, size, dark);
        return;
    }
    const qreal ratio = device->devicePixelRatioF();
    // The centre in device pixels, split into a whole pixel and the rest.
    const QPointF at = (centre + QPointF(transform.dx(), transform.dy())) * ratio;
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF rest = at - whole;
    const int half = int(std::ceil((size / 2 + reach + 1) * ratio));
    const PictureKey key{checked, int(priority), size, dark, ratio, rest.x(), rest.y()};

    static QMutex lock;
    static QHash<PictureKey, QImage> pictures;
    QImage picture;
    {
        QMutexLocker locked(&lock);
        picture = pictures.value(key);
    }
    if (picture.isNull()) {
        picture = QImage(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter drawing(&picture);
        drawing.setRenderHints(painter.renderHints());
        drawing.scale(ratio, ratio);
        paintRestingBox(drawing, (QPointF(half, half) + rest) / ratio, checked, priority, size, dark);
        drawing.end();
        picture.setDevicePixelRatio(ratio);
        QMutexLocker locked(&lock);
        if (pictures.size() >= kPictureLimit)
            pictures.clear();
        pictures.insert(key, picture);
    }
    const QPointF topLeft = (whole - QPointF(half, half)) / ratio - QPointF(transform.dx(), transform.dy());
    painter.drawImage(topLeft, picture);
}

}  // namespace qiro
