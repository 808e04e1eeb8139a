#include "QiroDesign/ShadowSlice.h"

#include <QStringList>

#include <cmath>

namespace qiro {

namespace {

// How far in from a side the corner bends: a continuous corner eases in over
// 1.6 x its radius (ContinuousRoundedRect.h), a circular one over its radius.
int cornerReach(const ShadowLook& look) {
    return int(std::ceil((look.continuous ? 1.6 : 1.0) * std::max<qreal>(look.corner, 0)));
}

int axis(const ShadowLook& look, qreal length) {
    return length >= look.stretchLength() ? 0 : std::max(1, int(std::lround(length)));
}

}  // namespace

int ShadowLook::stretchLength() const {
    return 2 * (std::max(radius, 0) + cornerReach(*this)) + 1;
}

int ShadowLook::border() const {
    return 2 * std::max(radius, 0) + cornerReach(*this);
}

QString shadowAddress(const ShadowLook& look, QSizeF size) {
    return QStringLiteral("image://kivshadow/%1/%2/%3/%4/%5x%6/%7")
        .arg(look.continuous ? QStringLiteral("c") : QStringLiteral("r"))
        .arg(look.corner)
        .arg(look.radius)
        .arg(look.samples)
        .arg(axis(look, size.width()))
        .arg(axis(look, size.height()))
        .arg(look.color.name(QColor::HexRgb).mid(1));
}

std::optional<ShadowRequest> parseShadowAddress(const QString& id) {
    const QStringList parts = id.split(u'/');
    if (parts.size() != 6 || (parts[0] != QStringLiteral("c") && parts[0] != QStringLiteral("r")))
        return std::nullopt;
    ShadowRequest request;
    bool ok[6] = {};
    request.look.continuous = parts[0] == QStringLiteral("c");
    request.look.corner = parts[1].toDouble(&ok[0]);
    request.look.radius = parts[2].toInt(&ok[1]);
    request.look.samples = parts[3].toInt(&ok[2]);
    const QStringList size = parts[4].split(u'x');
    if (size.size() != 2)
        return std::nullopt;
    request.shape = QSize(size[0].toInt(&ok[3]), size[1].toInt(&ok[4]));
    request.look.color = QColor::fromString(QStringLiteral("#") + parts[5]);
    ok[5] = request.look.color.isValid() && parts[5].size() == 6;
    for (bool each : ok) {
        if (!each)
            return std::nullopt;
    }
    // Bounds well beyond any look the kit uses; they keep a bad address from
    // asking for a huge image.
    const bool sane = request.look.corner >= 0 && request.look.corner <= 200 && request.look.radius >= 0 &&
                      request.look.radius <= 100 && request.look.samples >= 0 && request.look.samples <= 201 &&
                      request.shape.width() >= 0 && request.shape.width() <= 8192 && request.shape.height() >= 0 &&
                      request.shape.height() <= 8192;
    if (!sane)
        return std::nullopt;
    return request;
}

QString ShadowSlice::source(bool continuous, qreal corner, int radius, int samples, const QColor& color, qreal width,
                            qreal height) const {
    if (!(width > 0) || !(height > 0))
        return {};
    return shadowAddress(ShadowLook{continuous, corner, radius, samples, color}, QSizeF(width, height));
}

int ShadowSlice::border(bool continuous, qreal corner, int radius, int samples, qreal length) const {
    const ShadowLook look{continuous, corner, radius, samples, Qt::black};
    return axis(look, length) == 0 ? look.border() : 0;
}

}  // namespace qiro
