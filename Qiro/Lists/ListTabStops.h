#pragma once
// Tab and Shift+Tab over a page in reading order: the sidebar, the page
// header's controls, the list as one stop (the arrows move inside it), then
// the side pane and the command bar. Qt's own chain follows the item tree,
// which puts every row, add line and divider of a list in the chain in the
// order the list happened to make them; these rules keep the chain but make
// each list one stop after its header.
//
// A list is an item with the property `listKeysSurface` set (a page's
// ListView); its header is its `headerItem`. Main thread only.

#include <Qt>

class QQuickItem;

namespace qiro::ListTabStops {

// Whether `item` is a list (its own stop).
bool isList(const QQuickItem* item);
// The list `item` lies in (the list itself counts), none outside every list.
QQuickItem* listOf(QQuickItem* item);
// Whether `item` lies in `list`'s header.
bool inHeader(QQuickItem* list, QQuickItem* item);

// Where Tab (`forward`) or Shift+Tab from `from` goes, none when Qt's own
// chain already goes the right way (or nothing else takes the keyboard).
// From a list or one of its rows: past the whole list, or back to the last
// control of its header. From a header control: to the next control of the
// header, else into the list. From outside a list into it: the first header
// control (else the list) going forward, the list going back. Anything else
// inside a list (a text field, an add line) is left to Qt.
QQuickItem* next(QQuickItem* from, bool forward);

// Gives `to` the keyboard. A list takes it itself, or on the row that had it
// last, never on a header control that had it last (the list is a focus
// scope that would hand the keyboard back there).
void focus(QQuickItem* to, Qt::FocusReason reason);

}  // namespace qiro::ListTabStops
