#pragma once
// Finished pictures of the marks' still looks. Lists and boards show the same
// few looks again and again (a priority's plain box, a completed box, an awake
// robot), and rasterising their curves is most of what a mark costs; a look is
// drawn once per scale and sub-pixel place, then copied.
//
// One cache for every thread that paints (render threads, one per window, and
// the main thread for stills), under a lock; pictures are shared copies.

#include <QByteArray>
#include <QPointF>

#include <functional>

class QPainter;

namespace qiro::MarkPictures {

using Drawing = std::function<void(QPainter& painter, QPointF centre)>;

// Paints `draw` centred on `centre`. `look` names what `draw` draws (every
// input that changes it) and `reach` how far it reaches from the centre in
// the painter's units. When the painter allows an exact copy (unturned and
// unscaled beyond the device's pixel ratio, full opacity, source-over, no
// clip), the picture comes from the cache, drawn there first if it is new;
// otherwise `draw` paints directly.
void paint(QPainter& painter, QPointF centre, qreal reach, const QByteArray& look, const Drawing& draw);

// Forgets every picture (benchmarks of a first paint; tests).
void clear();

}  // namespace qiro::MarkPictures
