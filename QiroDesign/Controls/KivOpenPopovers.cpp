#include "QiroDesign/Controls/KivOpenPopovers.h"

#include <QLoggingCategory>

// Off by default; the journeys turn it on, so that a menu that did not open
// (or closed by itself) leaves a trail in the program's log.
Q_LOGGING_CATEGORY(lcPopovers, "com.fernwick.qiro.kit.popovers", QtWarningMsg)

namespace qiro {

void KivOpenPopovers::report(QObject* popover, bool open) {
    if (!popover)
        return;
    const QObject* owner = popover->parent();
    qCDebug(lcPopovers) << (open ? "shown" : "hidden") << popover->objectName() << "of"
                        << (owner ? owner->objectName() : QString());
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

void KivOpenPopovers::trace(QObject* control, const QString& what) const {
    qCDebug(lcPopovers) << (control ? control->objectName() : QString()) << what;
}

}  // namespace qiro
