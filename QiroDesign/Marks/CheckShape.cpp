#include "QiroDesign/Marks/CheckShape.h"

#include "QiroDesign/Marks/TaskBoxGeometry.h"

namespace qiro {

QPainterPath checkShapePath(const QRectF& box) {
    QPainterPath path;
    path.moveTo(taskbox::canvasPoint(box, 8, 12.3));
    path.lineTo(taskbox::canvasPoint(box, 10.9, 15.1));
    path.lineTo(taskbox::canvasPoint(box, 16.2, 9.3));
    return path;
}

}  // namespace qiro
