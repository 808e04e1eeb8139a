#pragma once
// The pictures a dragged board card shows. A lifted card is 300 wide: 70 high
// with a note line, 48 with a lift and no note, and the plain drawn card of
// 40 without a lift. (A reorder drag shows the window's own picture of the
// row: RowSurface::rowSnapshotImage.) Main thread only; never fails.

#include "QiroDesign/Marks/RobotGlyph.h"

#include <QImage>
#include <QString>

#include <optional>

namespace qiro {

// What a board card says about its lifted picture.
struct BoardDragLift {
    std::optional<QString> note;  // a second line under the title
    std::optional<QString> date;  // a short date at the right of the title line
    std::optional<RobotFace> face;  // none: `checked` for a done task, else `rest`
};

QImage liftCardImage(const QString& title, bool done, const std::optional<BoardDragLift>& lift, bool dark,
                     qreal scale);

}  // namespace qiro
