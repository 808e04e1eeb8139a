#pragma once
// An accessibility element with named actions, which Qt Quick's Accessible
// attached type cannot give: a row's "Select task", "Edit title", "Open task
// conversation", ownership and "Show task menu", and the completion box's one
// named action. The item covers its host and draws nothing; assistive
// technology sees one element of `role` named `name`, whose actions (only
// while accessibility is in use, `QAccessible::isActive()`) come back as
// `triggered(name)`. The QML side sets `Accessible.role` on it so Qt Quick
// lists it among the window's elements. The element is focusable only while
// shown; `focused` and `selected` are its host's (a row whose surface has the
// keyboard), and a change of either is announced to assistive technology
// (gaining `focused` as the focus moving to the element). Main thread only.

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AccessibleActions : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // QAccessible::Role; ListItem by default.
    Q_PROPERTY(int role MEMBER m_role NOTIFY changed)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY changed)
    // The default action (what activating the element does), "" for none;
    // it is reported as QAccessibleActionInterface::pressAction().
    Q_PROPERTY(bool hasPressAction MEMBER m_hasPress NOTIFY changed)
    Q_PROPERTY(QStringList actionNames MEMBER m_actions NOTIFY changed)

public:
    explicit AccessibleActions(QQuickItem* parent = nullptr);

    QAccessible::Role role() const { return QAccessible::Role(m_role); }
    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    // The actions offered now: none while accessibility is not in use.
    QStringList offeredActions() const;
    // Runs one offered action; false when it is not offered.
    Q_INVOKABLE bool perform(const QString& action);

    // Installs the factory that gives these items their element (once, after
    // Qt Quick's own, so it is asked first).
    static void installFactory();

Q_SIGNALS:
    void changed();
    void triggered(const QString& action);

private:
    int m_role = QAccessible::ListItem;
    QString m_name;
    QString m_description;
    bool m_selected = false;
    bool m_focused = false;
    bool m_hasPress = false;
    QStringList m_actions;
};

}  // namespace qiro
