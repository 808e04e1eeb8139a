#pragma once
// The program's mark: a cairn of three stacked stones, each a pebble outline
// (its body) with a darker crescent along its lower edge (its belly). The
// six outlines are fixed path data in a 256 x 256 design square (origin top
// left, y down): the base stone at the bottom, the top stone at the top.
//
// The outlines are read once per process (thread-safe) and only scaled
// afterwards. `CairnMark` draws the whole mark at a 1 : 1 aspect, fitted in
// its item; the start page builds its own stack from `StoneShape`.

#include "QiroDesign/Marks/MarkItem.h"

#include <QPainterPath>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace qiro {

enum class Stone { base = 0, middle = 1, top = 2 };

inline constexpr std::array<Stone, 3> kAllStones{Stone::base, Stone::middle, Stone::top};

// 0, 1 and 2 give a stone; anything else none.
std::optional<Stone> stoneFromRaw(int raw);

// The bounding rectangle of the stone's body in design units, unscaled.
QRectF stoneBodyBounds(Stone stone);

// Reads the fixed subset of SVG path data the outlines use: one absolute "M",
// absolute "C" curves, a final "Z", numbers separated by single spaces.
QPainterPath parseStonePath(const QString& data);

struct StoneShape {
    enum class Part { body, belly };
    Stone stone;
    Part part;

    // The outline fitted into `rect`: the design square scaled by the shorter
    // side / 256 and moved to the rectangle's top-left corner (not centred).
    QPainterPath path(const QRectF& rect) const;
};

// Paints the whole mark into the square at the top-left of `rect` (the
// caller centres it): bodies in the stone colour, bellies in the shade.
void paintCairn(QPainter& painter, const QRectF& rect);

class CairnMark : public MarkItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CairnMark(QQuickItem* parent = nullptr);
    MarkPainting painting() const override;
};

}  // namespace qiro
