#include "QiroDesign/Marks/MarkPictures.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace qiro::MarkPictures {

namespace {

// Enough for every look of a busy window (four priorities, done or not,
// light and dark, a few faces, two sizes) with room to spare; a full cache
// starts over.
constexpr qsizetype kLimit = 128;

QMutex& lock() {
    static QMutex mutex;
    return mutex;
}

QHash<QByteArray, QImage>& pictures() {
    static QHash<QByteArray, QImage> cache;
    return cache;
}

bool copiesExactly(const QPainter& painter) {
    return painter.device() && painter.worldTransform().type() <= QTransform::TxTranslate &&
           painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter.hasClipping();
}

}  // namespace

void paint(QPainter& painter, QPointF centre, qreal reach, const QByteArray& look, const Drawing& draw) {
    if (!copiesExactly(painter)) {
        draw(painter, centre);
        return;
    }
    const QTransform& transform = painter.worldTransform();
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The centre in device pixels, split into a whole pixel and the rest.
    const QPointF at = (centre + QPointF(transform.dx(), transform.dy())) * ratio;
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF rest = at - whole;
    const int half = int(std::ceil((reach + 1) * ratio));

    QByteArray key = look;
    const double place[] = {ratio, rest.x(), rest.y(), reach, double(painter.renderHints())};
    key.append(reinterpret_cast<const char*>(place), sizeof(place));

    QImage picture;
    {
        QMutexLocker locked(&lock());
        picture = pictures().value(key);
    }
    if (picture.isNull()) {
        picture = QImage(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter drawing(&picture);
        drawing.setRenderHints(painter.renderHints());
        drawing.scale(ratio, ratio);
        draw(drawing, (QPointF(half, half) + rest) / ratio);
        drawing.end();
        picture.setDevicePixelRatio(ratio);
        QMutexLocker locked(&lock());
        if (pictures().size() >= kLimit)
            pictures().clear();
        pictures().insert(key, picture);
    }
    const QPointF topLeft = (whole - QPointF(half, half)) / ratio - QPointF(transform.dx(), transform.dy());
    painter.drawImage(topLeft, picture);
}

void clear() {
    QMutexLocker locked(&lock());
    pictures().clear();
}

}  // namespace qiro::MarkPictures
