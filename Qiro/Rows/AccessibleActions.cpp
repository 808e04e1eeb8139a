#include "Qiro/Rows/AccessibleActions.h"

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

namespace qiro {

namespace {

// The element of one AccessibleActions item: a leaf with the item's role,
// texts and state, placed in the window's tree under the nearest accessible
// ancestor item.
class Element : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit Element(AccessibleActions* item) : QAccessibleObject(item), m_item(item) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    bool isValid() const override { return m_item && QAccessibleObject::isValid(); }
    QWindow* window() const override { return m_item ? m_item->window() : nullptr; }

    QAccessibleInterface* parent() const override {
        if (!m_item)
            return nullptr;
        for (QQuickItem* up = m_item->parentItem(); up; up = up->parentItem()) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(up))
                return iface;
        }
        return m_item->window() ? QAccessible::queryAccessibleInterface(m_item->window()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!m_item)
            return {};
        switch (t) {
        case QAccessible::Name: return m_item->name();
        case QAccessible::Description: return m_item->description();
        default: return {};
        }
    }
    QAccessible::Role role() const override { return m_item ? m_item->role() : QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_item)
            return s;
        s.invisible = !m_item->isVisible();
        s.focusable = m_item->isVisible();
        s.focused = m_item->isVisible() && m_item->focused();
        s.selectable = m_item->role() == QAccessible::ListItem;
        s.selected = m_item->selected();
        return s;
    }
    QRect rect() const override {
        if (!m_item || !m_item->window())
            return {};
        const QRectF scene = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
        return QRect(m_item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QStringList actionNames() const override { return m_item ? m_item->offeredActions() : QStringList(); }
    void doAction(const QString& action) override {
        if (m_item)
            m_item->perform(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<AccessibleActions> m_item;
};

// Whether assistive technology is in use, as the platform reports it
// (QAccessible::setActive tells the observers).
bool g_active = false;

struct ActivationWatch : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool active) override { g_active = active; }
};

QAccessibleInterface* rowActionsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(AccessibleActions::staticMetaObject.className())) {
        if (auto* item = qobject_cast<AccessibleActions*>(object))
            return new Element(item);
    }
    return nullptr;
}

}  // namespace

AccessibleActions::AccessibleActions(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
    setAcceptedMouseButtons(Qt::NoButton);
    // Before QML sets `Accessible.role`: with assistive technology running,
    // that announces the element at once, and the element made then is kept
    // for the item's life (Qt Quick's own, without these names and actions,
    // were this factory not installed yet).
    installFactory();
}

void AccessibleActions::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    Q_EMIT changed();
    QAccessible::State state;
    state.selected = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
}

void AccessibleActions::setFocused(bool focused) {
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT changed();
    QAccessible::State state;
    state.focused = true;
    QAccessibleStateChangeEvent change(this, state);
    QAccessible::updateAccessibility(&change);
    // The keyboard is on the host's surface, which assistive technology does
    // not see: the element is where the focus went.
    if (focused && isVisible()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&moved);
    }
}

QStringList AccessibleActions::offeredActions() const {
    if (!g_active && !QAccessible::isActive())
        return {};
    QStringList names;
    if (m_hasPress)
        names.append(QAccessibleActionInterface::pressAction());
    names.append(m_actions);
    return names;
}

bool AccessibleActions::perform(const QString& action) {
    if (!offeredActions().contains(action))
        return false;
    Q_EMIT triggered(action);
    return true;
}

void AccessibleActions::installFactory() {
    // Factories are asked last-installed first: after Qt Quick's (installed
    // when its library loads), ours answers for these items. A second call
    // changes nothing.
    QAccessible::installFactory(&rowActionsFactory);
    static ActivationWatch* watch = [] {
        auto* w = new ActivationWatch;
        QAccessible::installActivationObserver(w);
        return w;
    }();
    Q_UNUSED(watch);
}

}  // namespace qiro
