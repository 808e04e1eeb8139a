#include "Qiro/Roadmap/RoadmapAccessible.h"

#include "Qiro/Roadmap/SimpleTimelineGrid.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

namespace qiro {

namespace {

QRect screenRect(const SimpleTimelineGrid* grid, const QRectF& local) {
    if (!grid || !grid->window())
        return {};
    const QRectF scene = grid->mapRectToScene(local);
    return QRect(grid->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// One bar of the timeline, as it was when the timeline's children were asked for.
class BarAccessible final : public QAccessibleInterface {
public:
    BarAccessible(SimpleTimelineGrid* grid, SimpleTimelineGrid::BarAccessible item)
        : m_grid(grid), m_item(std::move(item)) {}

    bool isValid() const override { return m_grid; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_item.name : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return screenRect(m_grid, m_item.rect); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<SimpleTimelineGrid> m_grid;
    SimpleTimelineGrid::BarAccessible m_item;
};

class TimelineAccessible final : public QAccessibleObject {
public:
    explicit TimelineAccessible(SimpleTimelineGrid* grid) : QAccessibleObject(grid) {}
    ~TimelineAccessible() override { forget(); }

    SimpleTimelineGrid* grid() const { return static_cast<SimpleTimelineGrid*>(object()); }
    QAccessibleInterface* parent() const override {
        QQuickItem* up = grid()->parentItem();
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
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Roadmap") : QString();
    }
    QRect rect() const override { return screenRect(grid(), QRectF(0, 0, grid()->width(), grid()->height())); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = grid()->hasActiveFocus();
        return s;
    }

private:
    // The children are built anew whenever the bars changed (they move with
    // every scroll and edit), and kept while they did not: a reader asks for
    // the count, then child by child, and a child it was handed must stay valid.
    void refresh() const {
        const QList<SimpleTimelineGrid::BarAccessible> items = grid()->barAccessibles();
        if (items == m_items && m_children.size() == items.size())
            return;
        forget();
        m_items = items;
        for (const SimpleTimelineGrid::BarAccessible& item : items)
            m_children.append(QAccessible::registerAccessibleInterface(new BarAccessible(grid(), item)));
    }
    void forget() const {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
        m_items.clear();
    }

    mutable QList<QAccessible::Id> m_children;
    mutable QList<SimpleTimelineGrid::BarAccessible> m_items;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("qiro::SimpleTimelineGrid"))
        if (auto* grid = qobject_cast<SimpleTimelineGrid*>(object))
            return new TimelineAccessible(grid);
    return nullptr;
}

}  // namespace

void installRoadmapAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace qiro
