#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

// How far past the arc the easing reaches, as a share of the radius; 0.6
// matches the look of the platform's continuous corners.
constexpr qreal kSmoothing = 0.6;

qreal radians(qreal degrees) {
    return degrees * M_PI / 180.0;
}

// One corner in a local frame: the origin at the sharp corner, x along the
// side the path arrives on (it arrives from negative x), y along the side it
// leaves on. `emit` maps local points to the rectangle.
struct CornerShape {
    qreal p = 0;      // where the corner begins on each side, from the sharp corner
    qreal a = 0, b = 0, c = 0, d = 0;
    qreal arcLength = 0;  // length of each leg of the arc's chord
    qreal arcDegrees = 0;
    qreal radius = 0;
};

CornerShape cornerShape(qreal radius, qreal budget) {
    CornerShape s;
    s.radius = std::min(radius, budget);
    if (s.radius <= 0)
        return s;
    qreal smoothing = kSmoothing;
    // Shorten the easing before giving up any of the radius.
    smoothing = std::clamp(budget / s.radius - 1.0, 0.0, smoothing);
    s.p = std::min((1.0 + smoothing) * s.radius, budget);
    s.arcDegrees = 90.0 * (1.0 - smoothing);
    s.arcLength = std::sin(radians(s.arcDegrees / 2)) * s.radius * std::sqrt(2.0);
    const qreal alpha = (90.0 - s.arcDegrees) / 2;
    const qreal p3ToP4 = s.radius * std::tan(radians(alpha / 2));
    const qreal beta = 45.0 * smoothing;
    s.c = p3ToP4 * std::cos(radians(beta));
    s.d = s.c * std::tan(radians(beta));
    s.b = (s.p - s.arcLength - s.c - s.d) / 3;
    s.a = 2 * s.b;
    return s;
}

void addCorner(QPainterPath& path, const CornerShape& s, QPointF corner, QPointF u, QPointF v) {
    auto at = [&](qreal x, qreal y) { return corner + x * u + y * v; };
    if (s.radius <= 0) {
        path.lineTo(corner);
        return;
    }
    path.lineTo(at(-s.p, 0));
    // Easing in from the side.
    const QPointF arcStart(-s.p + s.a + s.b + s.c, s.d);
    path.cubicTo(at(-s.p + s.a, 0), at(-s.p + s.a + s.b, 0), at(arcStart.x(), arcStart.y()));
    // The circular middle, as one cubic (it spans at most 90 degrees).
    const QPointF arcEnd = arcStart + QPointF(s.arcLength, s.arcLength);
    if (s.arcDegrees > 0) {
        const QPointF centre(-s.radius, s.radius);
        const qreal k = 4.0 / 3.0 * std::tan(radians(s.arcDegrees) / 4);
        auto tangent = [&](QPointF point) {
            // Perpendicular to the radius, pointing the way the path runs (clockwise on screen).
            const QPointF r = point - centre;
            return QPointF(-r.y(), r.x()) / s.radius;
        };
        const QPointF c1 = arcStart + k * s.radius * tangent(arcStart);
        const QPointF c2 = arcEnd - k * s.radius * tangent(arcEnd);
        path.cubicTo(at(c1.x(), c1.y()), at(c2.x(), c2.y()), at(arcEnd.x(), arcEnd.y()));
    }
    // Easing out into the next side.
    path.cubicTo(at(arcEnd.x() + s.d, arcEnd.y() + s.c), at(arcEnd.x() + s.d, arcEnd.y() + s.b + s.c),
                 at(0, s.p));
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    const CornerShape s = cornerShape(std::max<qreal>(radius, 0), std::min(r.width(), r.height()) / 2);
    path.moveTo(r.right(), r.center().y());
    addCorner(path, s, r.bottomRight(), {0, 1}, {-1, 0});
    addCorner(path, s, r.bottomLeft(), {-1, 0}, {0, -1});
    addCorner(path, s, r.topLeft(), {0, -1}, {1, 0});
    addCorner(path, s, r.topRight(), {1, 0}, {0, 1});
    path.closeSubpath();
    return path;
}

TrimmablePath::TrimmablePath(const QPainterPath& path) {
    // Flatten at a larger scale so that small marks drawn at high device
    // pixel ratios still get smooth curves.
    constexpr qreal kScale = 4;
    for (const QPolygonF& sub : path.toSubpathPolygons(QTransform::fromScale(kScale, kScale)))
        m_points += sub;
    for (QPointF& point : m_points)
        point /= kScale;
    m_lengths.reserve(m_points.size());
    qreal walked = 0;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        if (i > 0)
            walked += QLineF(m_points[i - 1], m_points[i]).length();
        m_lengths << walked;
    }
}

QPainterPath TrimmablePath::trimmed(qreal from, qreal to) const {
    QPainterPath out;
    from = std::clamp<qreal>(from, 0, 1);
    to = std::clamp<qreal>(to, 0, 1);
    if (to <= from || m_points.size() < 2 || length() <= 0)
        return out;
    const qreal start = from * length();
    const qreal end = to * length();
    // The first segment that reaches the start.
    auto first = std::lower_bound(m_lengths.begin(), m_lengths.end(), start);
    qsizetype i = std::max<qsizetype>(1, first - m_lengths.begin());
    auto pointAt = [&](qsizetype segment, qreal at) {
        const qreal a = m_lengths[segment - 1];
        const qreal span = m_lengths[segment] - a;
        const qreal t = span > 0 ? std::clamp((at - a) / span, 0.0, 1.0) : 0.0;
        return QLineF(m_points[segment - 1], m_points[segment]).pointAt(t);
    };
    out.moveTo(pointAt(i, start));
    for (; i < m_points.size() && m_lengths[i - 1] < end; ++i)
        out.lineTo(m_lengths[i] <= end ? m_points[i] : pointAt(i, end));
    return out;
}

QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to) {
    return TrimmablePath(path).trimmed(from, to);
}

}  // namespace qiro
