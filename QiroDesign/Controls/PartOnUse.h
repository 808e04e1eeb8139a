#pragma once
// A part made from `sourceComponent` into `host` while `active`, and dropped
// when it stops (unless `keep`). Like a Loader, but no item of its own: a row
// has many rare parts (the selection bar, the drop line, the editor, a card's
// chrome), and an idle Loader for each would cost an item per row. The part
// places itself (anchors or x/y against the host) and, since it joins the
// host's children last, sets its own `z` where it must draw under siblings.
// A new `sourceComponent` while one is made replaces it. A part is made as
// soon as all three are set, even while the file holding it is being made,
// so it is laid out with its host's other content.
//
// In C++ because rows and cards hold many of these, most never used: an idle
// one is a plain object with four fields, no script scope or handlers.

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PartOnUse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* sourceComponent READ sourceComponent WRITE setSourceComponent NOTIFY
                   sourceComponentChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Made once, kept after: for parts that come and go often.
    Q_PROPERTY(bool keep READ keep WRITE setKeep NOTIFY keepChanged)
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)
    // A sibling in the host the part is placed before when made (for
    // positioners and the reading order); null or elsewhere, it goes last.
    Q_PROPERTY(QQuickItem* before READ before WRITE setBefore NOTIFY beforeChanged)

public:
    using QObject::QObject;

    QQmlComponent* sourceComponent() const { return m_component; }
    void setSourceComponent(QQmlComponent* component);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool keep() const { return m_keep; }
    void setKeep(bool keep);
    QQuickItem* host() const { return m_host; }
    void setHost(QQuickItem* host);
    QQuickItem* item() const { return m_item; }
    QQuickItem* before() const { return m_before; }
    void setBefore(QQuickItem* before);

Q_SIGNALS:
    void sourceComponentChanged();
    void activeChanged();
    void keepChanged();
    void hostChanged();
    void itemChanged();
    void beforeChanged();

private:
    void sync();
    QQuickItem* make(QQmlComponent* component);
    void drop();

    QPointer<QQmlComponent> m_component;
    QPointer<QQuickItem> m_host;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_before;
    bool m_active = false;
    bool m_keep = false;
    // Making a part runs its bindings, which may ask for a sync again: that
    // one waits for the making to end, so a part is never made twice.
    bool m_making = false;
    bool m_askedAgain = false;
};

}  // namespace qiro
