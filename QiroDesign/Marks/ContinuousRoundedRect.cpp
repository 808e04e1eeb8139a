#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <algorithm>
#include <array>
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

namespace {

// Steps a curve's length is measured in; the cut's error along the path is
// well under a hundredth of a point for the marks' corners.
constexpr int kSteps = 32;

QPointF bezierAt(const TrimmablePath::Segment& s, qreal t) {
    const qreal u = 1 - t;
    return u * u * u * s.p0 + 3 * u * u * t * s.p1 + 3 * u * t * t * s.p2 + t * t * t * s.p3;
}

// The parameter at `length` along the segment (linear between measured steps).
qreal parameterAt(const TrimmablePath::Segment& s, qreal length) {
    const QList<qreal>& walked = s.walked;
    auto above = std::lower_bound(walked.begin(), walked.end(), length);
    if (above == walked.begin())
        return 0;
    if (above == walked.end())
        return 1;
    const qsizetype i = above - walked.begin();
    const qreal span = walked[i] - walked[i - 1];
    const qreal within = span > 0 ? (length - walked[i - 1]) / span : 0;
    return (i - 1 + within) / (walked.size() - 1);
}

// The control points of the curve between parameters t0 and t1 (de Casteljau).
std::array<QPointF, 4> subCurve(const TrimmablePath::Segment& s, qreal t0, qreal t1) {
    auto split = [](std::array<QPointF, 4> c, qreal t, bool keepFirst) {
        const QPointF a = c[0] + (c[1] - c[0]) * t, b = c[1] + (c[2] - c[1]) * t, d = c[2] + (c[3] - c[2]) * t;
        const QPointF ab = a + (b - a) * t, bd = b + (d - b) * t;
        const QPointF m = ab + (bd - ab) * t;
        return keepFirst ? std::array<QPointF, 4>{c[0], a, ab, m} : std::array<QPointF, 4>{m, bd, d, c[3]};
    };
    std::array<QPointF, 4> c{s.p0, s.p1, s.p2, s.p3};
    if (t1 < 1)
        c = split(c, t1, true);
    if (t0 > 0)
        c = split(c, t1 > 0 ? t0 / t1 : 0, false);
    return c;
}

}  // namespace

TrimmablePath::TrimmablePath(const QPainterPath& path) {
    QPointF at;
    qreal walked = 0;
    auto add = [&](QPointF p1, QPointF p2, QPointF p3, bool line) {
        Segment s{at, p1, p2, p3, line, walked, walked, {}};
        s.walked.reserve(kSteps + 1);
        s.walked << 0;
        QPointF last = at;
        qreal length = 0;
        for (int i = 1; i <= kSteps; ++i) {
            const QPointF point = bezierAt(s, qreal(i) / kSteps);
            length += QLineF(last, point).length();
            s.walked << length;
            last = point;
        }
        s.end = walked + length;
        walked = s.end;
        at = p3;
        if (length > 0)
            m_segments << s;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            at = e;
        } else if (e.isLineTo()) {
            const QPointF to = e;
            add(at + (to - at) / 3, at + (to - at) * 2 / 3, to, true);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            add(e, path.elementAt(i + 1), path.elementAt(i + 2), false);
            i += 2;
        }
    }
}

QPainterPath TrimmablePath::trimmed(qreal from, qreal to) const {
    QPainterPath out;
    from = std::clamp<qreal>(from, 0, 1);
    to = std::clamp<qreal>(to, 0, 1);
    if (to <= from || length() <= 0)
        return out;
    const qreal start = from * length();
    const qreal end = to * length();
    for (const Segment& s : m_segments) {
        if (s.end <= start || s.start >= end)
            continue;
        const qreal t0 = start > s.start ? parameterAt(s, start - s.start) : 0;
        const qreal t1 = end < s.end ? parameterAt(s, end - s.start) : 1;
        const std::array<QPointF, 4> c = subCurve(s, t0, t1);
        if (out.elementCount() == 0)
            out.moveTo(c[0]);
        if (s.line)
            out.lineTo(c[3]);
        else
            out.cubicTo(c[1], c[2], c[3]);
    }
    return out;
}

QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to) {
    return TrimmablePath(path).trimmed(from, to);
}

}  // namespace qiro
