#include "Qiro/Lists/ListVisualOrder.h"

#include <QQuickItem>

#include <algorithm>
#include <climits>

namespace qiro {

namespace {

QQuickItem* itemProperty(QQuickItem* view, const char* name) {
    return view->property(name).value<QQuickItem*>();
}

}  // namespace

void ListVisualOrder::restack(QQuickItem* view) const {
    if (!view)
        return;
    QQuickItem* content = itemProperty(view, "contentItem");
    if (!content)
        return;
    QQuickItem* header = itemProperty(view, "headerItem");
    QQuickItem* footer = itemProperty(view, "footerItem");

    struct Cell {
        QQuickItem* item;
        bool shown;
        int index;
    };
    QList<Cell> cells;
    const QList<QQuickItem*> children = content->childItems();
    for (QQuickItem* child : children) {
        if (child == header || child == footer)
            continue;
        const QVariant index = child->property("index");
        if (!index.isValid())
            continue;
        cells.append({child, child->isVisible(), child->isVisible() ? index.toInt() : INT_MAX});
    }
    if (cells.isEmpty())
        return;
    QList<Cell> wanted = cells;
    std::stable_sort(wanted.begin(), wanted.end(), [](const Cell& a, const Cell& b) { return a.index < b.index; });

    // Only what is out of place moves (each move restacks the parent's children).
    for (qsizetype i = 1; i < wanted.size(); ++i) {
        const QList<QQuickItem*> now = content->childItems();
        if (now.indexOf(wanted.at(i).item) != now.indexOf(wanted.at(i - 1).item) + 1)
            wanted.at(i).item->stackAfter(wanted.at(i - 1).item);
    }
    const QList<QQuickItem*> now = content->childItems();
    if (header && header->parentItem() == content && now.indexOf(header) > now.indexOf(wanted.constFirst().item))
        header->stackBefore(wanted.constFirst().item);
    if (footer && footer->parentItem() == content && now.indexOf(footer) < now.indexOf(wanted.constLast().item))
        footer->stackAfter(wanted.constLast().item);
}

}  // namespace qiro
