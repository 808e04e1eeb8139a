#include "QiroDesign/Controls/PartOnUse.h"

#include <QJSEngine>
#include <QJSValue>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQmlEngine>

namespace qiro {

Q_LOGGING_CATEGORY(partOnUseLog, "com.fernwick.qiro.kit.partonuse")

void PartOnUse::setSourceComponent(QQmlComponent* component) {
    if (m_component == component)
        return;
    m_component = component;
    if (m_item)
        drop();
    sync();
    Q_EMIT sourceComponentChanged();
}

void PartOnUse::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    sync();
    Q_EMIT activeChanged();
}

void PartOnUse::setKeep(bool keep) {
    if (m_keep == keep)
        return;
    m_keep = keep;
    Q_EMIT keepChanged();
}

void PartOnUse::setHost(QQuickItem* host) {
    if (m_host == host)
        return;
    m_host = host;
    sync();
    Q_EMIT hostChanged();
}

void PartOnUse::setBefore(QQuickItem* before) {
    if (m_before == before)
        return;
    m_before = before;
    Q_EMIT beforeChanged();
}

void PartOnUse::sync() {
    if (m_making) {
        m_askedAgain = true;
        return;
    }
    if (m_active && m_component && m_host && !m_item) {
        QQmlComponent* const component = m_component;
        m_making = true;
        QQuickItem* const made = make(component);
        m_making = false;
        m_item = made;
        // Gone with its host (or destroyed by a script), it reads as none.
        if (made)
            connect(made, &QObject::destroyed, this, &PartOnUse::itemChanged);
        Q_EMIT itemChanged();
        if (m_askedAgain) {
            m_askedAgain = false;
            if (m_item && component != m_component)
                drop();
            sync();
        }
    } else if (!m_active && m_item && !m_keep) {
        drop();
    }
}

// Made as a script's createObject(host) makes it: in the component's own
// context, owned by the host, and let go by the script's destroy().
QQuickItem* PartOnUse::make(QQmlComponent* component) {
    if (!component->isReady()) {
        qCWarning(partOnUseLog).noquote() << "A part is not ready to make:" << component->errorString().trimmed();
        return nullptr;
    }
    QQmlContext* context = component->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject* const object = component->beginCreate(context);
    if (!object)
        return nullptr;
    QQuickItem* const host = m_host;
    object->setParent(host);
    auto* const part = qobject_cast<QQuickItem*>(object);
    if (part) {
        part->setParentItem(host);
        if (m_before && m_before != part && m_before->parentItem() == host)
            part->stackBefore(m_before);
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    component->completeCreate();
    if (!part) {
        qCWarning(partOnUseLog) << "A part that is not an item was let go:" << object;
        delete object;
    }
    return part;
}

void PartOnUse::drop() {
    QQuickItem* const part = m_item;
    m_item = nullptr;
    Q_EMIT itemChanged();
    if (!part)
        return;
    disconnect(part, &QObject::destroyed, this, &PartOnUse::itemChanged);
    // Its bindings stop now; the object itself goes once the event loop turns.
    part->setVisible(false);
    QJSEngine* const engine = qmlEngine(this);
    if (!engine) {
        part->deleteLater();
        return;
    }
    QJSValue wrapped = engine->toScriptValue(static_cast<QObject*>(part));
    const QJSValue result = wrapped.property(QStringLiteral("destroy")).callWithInstance(wrapped);
    if (result.isError()) {
        qCWarning(partOnUseLog).noquote() << "A part could not be let go:" << result.toString();
        part->deleteLater();
    }
}

}  // namespace qiro
