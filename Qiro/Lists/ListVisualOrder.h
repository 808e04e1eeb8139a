#pragma once
// Keeps a list view's delegates in the item tree in the order the list shows
// them. Assistive technology reads a view's elements in item-tree order, and
// a view appends a delegate when it makes or reuses one, so after rows move,
// come back with Undo, or are made while scrolling up, the tree would read in
// the order the delegates happened to be made. `restack` puts the shown
// delegates (by their `index`) back in row order after the header, hidden
// ones (waiting for reuse) after them and the footer last; it changes
// nothing that is already in order. Main thread only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace qiro {

class ListVisualOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `view` is a ListView (its contentItem, headerItem and footerItem are read).
    Q_INVOKABLE void restack(QQuickItem* view) const;
};

}  // namespace qiro
