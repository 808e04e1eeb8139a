#include "Qiro/Lists/ListTabStops.h"

#include "Qiro/Rows/RowSurface.h"

#include <QQuickItem>
#include <QSet>

namespace qiro::ListTabStops {

namespace {

bool within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

QQuickItem* headerOf(QQuickItem* list) {
    return list->property("headerItem").value<QQuickItem*>();
}

bool shown(const QQuickItem* item) {
    return item->isVisible() && item->isEnabled();
}

// The header's Tab stops in chain order (the tree's order).
void collectStops(QQuickItem* item, QList<QQuickItem*>& stops) {
    if (!shown(item))
        return;
    if (item->activeFocusOnTab())
        stops.append(item);
    for (QQuickItem* child : item->childItems())
        collectStops(child, stops);
}

QList<QQuickItem*> headerStops(QQuickItem* list) {
    QList<QQuickItem*> stops;
    if (QQuickItem* header = headerOf(list))
        collectStops(header, stops);
    return stops;
}

// The first item of the chain from the list, either way, that lies outside
// it; none when the chain comes back round. Forward is read off the
// backward chain: Qt's own forward chain passes over the inside of a focus
// scope that has had the keyboard before (the side pane's detail), which
// its backward chain goes through, so the two ways would not be one path.
QQuickItem* pastList(QQuickItem* list, bool forward) {
    QSet<QQuickItem*> visited;
    if (!forward) {
        for (QQuickItem* c = list->nextItemInFocusChain(false); c && c != list && !visited.contains(c);
             c = c->nextItemInFocusChain(false)) {
            visited.insert(c);
            if (!within(c, list))
                return c;
        }
        return nullptr;
    }
    // Backward round the chain until it comes back into the list: the last
    // item outside it on the way is the one forward reaches first.
    QQuickItem* last = nullptr;
    for (QQuickItem* c = list->nextItemInFocusChain(false); c && !visited.contains(c);
         c = c->nextItemInFocusChain(false)) {
        visited.insert(c);
        if (!within(c, list))
            last = c;
        else if (last)
            return last;
        if (c == list)
            break;
    }
    if (last)
        return last;
    visited.clear();
    for (QQuickItem* c = list->nextItemInFocusChain(true); c && c != list && !visited.contains(c);
         c = c->nextItemInFocusChain(true)) {
        visited.insert(c);
        if (!within(c, list))
            return c;
    }
    return nullptr;
}

// A row, or its completion box's key item: the list's own stop (the row
// takes Space and Return itself, so its box needs no stop of its own here).
bool isRowStop(QQuickItem* item) {
    return qobject_cast<RowSurface*>(item) ||
           (qobject_cast<RowBoxKeys*>(item) && qobject_cast<RowSurface*>(item->parentItem()));
}

}  // namespace

bool isList(const QQuickItem* item) {
    return item && item->property("listKeysSurface").toBool();
}

QQuickItem* listOf(QQuickItem* item) {
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (isList(i))
            return i;
    }
    return nullptr;
}

bool inHeader(QQuickItem* list, QQuickItem* item) {
    QQuickItem* header = headerOf(list);
    return header && within(item, header);
}

QQuickItem* next(QQuickItem* from, bool forward) {
    if (!from)
        return nullptr;
    if (QQuickItem* list = listOf(from)) {
        const QList<QQuickItem*> stops = headerStops(list);
        if (inHeader(list, from)) {
            const qsizetype at = stops.indexOf(from);
            if (at < 0)
                return nullptr;
            if (forward)
                return at + 1 < stops.size() ? stops.at(at + 1) : list;
            return at > 0 ? stops.at(at - 1) : pastList(list, false);
        }
        // A control of the list's own (a text field, an add line) keeps Qt's
        // chain; the list, a row, or a holder left with the keyboard is the
        // list's stop.
        if (from != list && !isRowStop(from) && from->activeFocusOnTab())
            return nullptr;
        if (forward)
            return pastList(list, true);
        return stops.isEmpty() ? pastList(list, false) : stops.last();
    }
    QQuickItem* natural = from->nextItemInFocusChain(forward);
    QQuickItem* list = natural ? listOf(natural) : nullptr;
    if (!list)
        return nullptr;
    if (!forward)
        return list;
    const QList<QQuickItem*> stops = headerStops(list);
    return stops.isEmpty() ? list : stops.first();
}

void focus(QQuickItem* to, Qt::FocusReason reason) {
    if (!to)
        return;
    if (isList(to)) {
        QQuickItem* inner = to->scopedFocusItem();
        if (inner && (inHeader(to, inner) || !shown(inner)))
            inner->setFocus(false);
    }
    to->forceActiveFocus(reason);
}

}  // namespace qiro::ListTabStops
