#include "Qiro/Platform/AccessibleAlert.h"

#include <QAccessible>
#include <QQuickItem>

namespace qiro {

void AccessibleAlert::post(QQuickItem* item) {
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    Q_EMIT posted(item);
}

}  // namespace qiro
