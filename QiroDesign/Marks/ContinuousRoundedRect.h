#pragma once
// The one rounded-rectangle outline of the design: corners whose curvature
// grows smoothly out of the straight sides (a "continuous" or squircle
// corner) instead of a circular arc that meets the side with a kink.
//
// Each corner is a circular arc of the given radius in its middle, eased into
// the sides by two cubic curves that start 1.6 x radius from the corner. When
// the side is too short for that (a 17-point box with radius 6 has only 8.5
// to each corner), the easing shrinks first, so the middle arc keeps the
// requested radius; a radius above half the shorter side is cut to it, which
// makes a capsule.
//
// The path starts in the middle of the right side and runs clockwise on
// screen (down the right side first), as one closed subpath; callers that
// trim it by length count from there. Pure; any thread.

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace qiro {

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// A path measured once so that stretches of it can be cut by length
// quickly (an animated sweep cuts the same outline every frame). The cut
// keeps the path's own lines and curves, split where the stretch begins and
// ends, so a stroke of it is flattened at the scale it is drawn at.
class TrimmablePath {
public:
    TrimmablePath() = default;
    explicit TrimmablePath(const QPainterPath& path);

    // The stretch from `from` to `to` (fractions of the length, 0 to 1,
    // clamped) as an open path; empty when `to` <= `from`.
    QPainterPath trimmed(qreal from, qreal to) const;
    qreal length() const { return m_segments.isEmpty() ? 0 : m_segments.last().end; }

    // One line (control points on it) or cubic curve of the path, with its
    // length measured at fixed steps of its parameter.
    struct Segment {
        QPointF p0, p1, p2, p3;
        bool line = false;
        qreal start = 0;  // the path's length before it
        qreal end = 0;
        QList<qreal> walked;  // length from p0 at t = i / (size - 1)
    };

private:
    QList<Segment> m_segments;
};

// One-off form of TrimmablePath::trimmed.
QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to);

}  // namespace qiro
