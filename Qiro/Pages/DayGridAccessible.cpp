#include "Qiro/Pages/DayGridAccessible.h"

#include "Qiro/Pages/DayGridView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

#include <algorithm>

namespace qiro {

namespace {

QRect screenRect(const DayGridView* grid, const QRectF& local) {
    if (!grid || !grid->window())
        return {};
    const QRectF scene = grid->mapRectToScene(local);
    return QRect(grid->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// One block of the grid, as it was when the grid's children were asked for.
class BlockAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BlockAccessible(DayGridView* grid, DayGridView::BlockAccessible item) : m_grid(grid), m_item(std::move(item)) {}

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
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return m_item.actions; }
    void doAction(const QString& name) override {
        if (m_grid && m_item.block)
            m_grid->runBlockAction(*m_item.block, name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<DayGridView> m_grid;
    DayGridView::BlockAccessible m_item;
};

class GridAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit GridAccessible(DayGridView* grid) : QAccessibleObject(grid) {}
    ~GridAccessible() override { forget(); }

    DayGridView* grid() const { return static_cast<DayGridView*>(object()); }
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
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Day grid");
        case QAccessible::Description: return DayGridView::accessibleDescription();
        case QAccessible::Value: return grid()->accessibleValue();
        default: return {};
        }
    }
    QRect rect() const override { return screenRect(grid(), QRectF(0, 0, grid()->width(), grid()->height())); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = grid()->hasActiveFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        for (const DayGridView::MenuItem& item : grid()->keyboardCursorActions())
            names << item.title;
        return names;
    }
    void doAction(const QString& name) override {
        const QList<DayGridView::MenuItem> actions = grid()->keyboardCursorActions();
        // The names carry the time they were read at; act at the cursor now.
        for (int i = 0; i < actions.size(); ++i)
            if (name.startsWith(i == 0 ? QStringLiteral("New task at") : QStringLiteral("New placeholder at")))
                actions.at(i).action();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The children follow the grid at every request of the tree, but keep
    // their ids while the grid shows the same: a reader asks for the count,
    // then for each child, then for each child's name, and an id dropped in
    // between would leave all but the last child unreadable.
    void refresh() const {
        const QList<DayGridView::BlockAccessible> items = grid()->blockAccessibles();
        const auto same = [](const DayGridView::BlockAccessible& a, const DayGridView::BlockAccessible& b) {
            return a.name == b.name && a.rect == b.rect && a.actions == b.actions && a.block == b.block;
        };
        if (!m_children.isEmpty() && std::equal(items.begin(), items.end(), m_items.begin(), m_items.end(), same))
            return;
        forget();
        m_items = items;
        for (const DayGridView::BlockAccessible& item : items)
            m_children.append(QAccessible::registerAccessibleInterface(new BlockAccessible(grid(), item)));
    }
    void forget() const {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
        m_items.clear();
    }

    mutable QList<QAccessible::Id> m_children;
    mutable QList<DayGridView::BlockAccessible> m_items;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("qiro::DayGridView"))
        if (auto* grid = qobject_cast<DayGridView*>(object))
            return new GridAccessible(grid);
    return nullptr;
}

}  // namespace

void installDayGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace qiro
