#include "Qiro/Platform/PaintedPartsAccessible.h"

#include <QQuickWindow>

namespace qiro {

QRect screenRectOf(const QQuickItem* item, const QRectF& local) {
    if (!item || !item->window())
        return {};
    const QRectF scene = item->mapRectToScene(local);
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

}  // namespace qiro
