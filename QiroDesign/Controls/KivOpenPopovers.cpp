#include "QiroDesign/Controls/KivOpenPopovers.h"

namespace qiro {

void KivOpenPopovers::report(QObject* popover, bool open) {
    if (!popover)
        return;
    if (!open) {
        forget(popover);
        return;
    }
    if (m_open.contains(popover))
        return;
    const bool was = any();
    m_open.append(popover);
    connect(popover, &QObject::destroyed, this, [this, popover] { forget(popover); });
    if (!was)
        Q_EMIT anyChanged();
}

void KivOpenPopovers::forget(QObject* popover) {
    const bool was = any();
    // A destroyed pop-over's pointer is already null: drop those too.
    m_open.removeIf([popover](const QPointer<QObject>& p) { return p.isNull() || p.data() == popover; });
    disconnect(popover, &QObject::destroyed, this, nullptr);
    if (was != any())
        Q_EMIT anyChanged();
}

}  // namespace qiro
