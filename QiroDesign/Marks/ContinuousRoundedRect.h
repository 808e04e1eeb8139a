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
// quickly (an animated sweep cuts the same outline every frame). Curves are
// flattened finely enough for drawing at up to four times the path's scale.
class TrimmablePath {
public:
    TrimmablePath() = default;
    explicit TrimmablePath(const QPainterPath& path);

    // The stretch from `from` to `to` (fractions of the length, 0 to 1,
    // clamped) as an open polyline; empty when `to` <= `from`.
    QPainterPath trimmed(qreal from, qreal to) const;
    qreal length() const { return m_lengths.isEmpty() ? 0 : m_lengths.last(); }

private:
    QPolygonF m_points;
    QList<qreal> m_lengths;  // along the path up to each point
};

// One-off form of TrimmablePath::trimmed.
QPainterPath trimmedPath(const QPainterPath& path, qreal from, qreal to);

}  // namespace qiro
