#include "Qiro/DayPlanner/DayGridAccessible.h"

#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/Platform/PaintedPartsAccessible.h"

#include <QAccessibleActionInterface>

namespace qiro {

namespace {

using Block = DayGridView::BlockAccessible;

// A block with "Make it a …" and "Open".
class BlockAccessible final : public PaintedPartAccessible, public QAccessibleActionInterface {
public:
    BlockAccessible(DayGridView* grid, Block item)
        : PaintedPartAccessible(grid, item.name, item.rect), m_grid(grid), m_block(std::move(item)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return m_block.actions; }
    void doAction(const QString& name) override {
        if (m_grid && m_block.block)
            m_grid->runBlockAction(*m_block.block, name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<DayGridView> m_grid;
    Block m_block;
};

class GridAccessible final : public PaintedItemAccessible<Block>, public QAccessibleActionInterface {
public:
    explicit GridAccessible(DayGridView* grid) : PaintedItemAccessible(grid) {}

    DayGridView* grid() const { return static_cast<DayGridView*>(item()); }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Day grid");
        case QAccessible::Description: return DayGridView::accessibleDescription();
        case QAccessible::Value: return grid()->accessibleValue();
        default: return {};
        }
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        for (const DayGridView::MenuItem& entry : grid()->keyboardCursorActions())
            names << entry.title;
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

protected:
    QList<Block> parts() const override { return grid()->blockAccessibles(); }
    QAccessibleInterface* partAccessible(const Block& block) const override {
        return new BlockAccessible(grid(), block);
    }
};

QAccessibleInterface* dayGridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("qiro::DayGridView"))
        if (auto* grid = qobject_cast<DayGridView*>(object))
            return new GridAccessible(grid);
    return nullptr;
}

}  // namespace

void installDayGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(dayGridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace qiro
