#pragma once
// What assistive technology reads of an item that paints its own parts (the
// day grid's blocks, the roadmap's bars): the item is a focusable group, and
// each part on screen one element with a name, a place and, where the view
// has them, actions. Views subclass PaintedItemAccessible for their item and
// PaintedPartAccessible for their parts. Main thread only.

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>

namespace qiro {

// `local` in the item's coordinates, on the screen.
QRect screenRectOf(const QQuickItem* item, const QRectF& local);

// One painted part, as it was when the item's children were asked for.
class PaintedPartAccessible : public QAccessibleInterface {
public:
    PaintedPartAccessible(QQuickItem* item, QString name, QRectF rect)
        : m_item(item), m_name(std::move(name)), m_rect(rect) {}

    bool isValid() const override { return m_item; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_item.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_name : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return screenRectOf(m_item, m_rect); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QQuickItem> m_item;
    QString m_name;
    QRectF m_rect;
};

// The item itself; `Part` is what its view says of each part on screen
// (compared with ==: a part that changed in anything gets a new element).
template <typename Part>
class PaintedItemAccessible : public QAccessibleObject {
public:
    explicit PaintedItemAccessible(QQuickItem* item) : QAccessibleObject(item) {}
    ~PaintedItemAccessible() override { forget(); }

    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QAccessibleInterface* parent() const override {
        QQuickItem* up = item()->parentItem();
        return up ? QAccessible::queryAccessibleInterface(up) : nullptr;
    }
    int childCount() const override {
        refresh();
        return int(m_children.size());
    }
    QAccessibleInterface* child(int index) const override {
        refresh();
        return index >= 0 && index < m_children.size() ? QAccessible::accessibleInterface(m_children.at(index))
                                                        : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children.at(i)) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override { return screenRectOf(item(), QRectF(0, 0, item()->width(), item()->height())); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = item()->hasActiveFocus();
        return s;
    }

protected:
    virtual QList<Part> parts() const = 0;
    virtual QAccessibleInterface* partAccessible(const Part& part) const = 0;

private:
    // The children follow the item at every request of the tree, but keep
    // their ids while it shows the same: a reader asks for the count, then for
    // each child, then for each child's name, and an id dropped in between
    // would leave all but the last child unreadable.
    void refresh() const {
        const QList<Part> now = parts();
        if (!m_children.isEmpty() && now == m_parts)
            return;
        forget();
        m_parts = now;
        for (const Part& part : now)
            m_children.append(QAccessible::registerAccessibleInterface(partAccessible(part)));
    }
    void forget() const {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
        m_parts.clear();
    }

    mutable QList<QAccessible::Id> m_children;
    mutable QList<Part> m_parts;
};

}  // namespace qiro
