#include "QiroDesign/Controls/KivLater.h"

#include <QLoggingCategory>
#include <QQmlContext>
#include <QtQml/qqml.h>

namespace qiro {

Q_LOGGING_CATEGORY(kivLaterLog, "com.fernwick.qiro.kit.later")

void KivLater::call(QObject* owner, const QJSValue& function) {
    if (!owner || !function.isCallable())
        return;
    m_waiting.removeIf([&](const Waiting& w) { return w.owner == owner && w.function.strictlyEquals(function); });
    m_waiting.append({owner, function});
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(this, &KivLater::run, Qt::QueuedConnection);
}

bool KivLater::inUse(QObject* owner) {
    if (!owner)
        return false;
    // An object QML did not make has no context to lose.
    const QQmlContext* context = qmlContext(owner);
    return !context || context->isValid();
}

void KivLater::run() {
    m_posted = false;
    // Calls asked for while these run wait for the next turn, as with
    // Qt.callLater.
    const QList<Waiting> now = std::exchange(m_waiting, {});
    for (const Waiting& w : now) {
        if (!inUse(w.owner.data()))
            continue;
        const QJSValue result = QJSValue(w.function).call();
        if (result.isError())
            qCWarning(kivLaterLog).noquote() << "A later call failed:" << result.toString();
    }
}

}  // namespace qiro
