import QtQuick

// Where a menu keeps its declared items, outside the scene, until it makes
// its surface on first opening: the items already know they sit in a menu (a
// nested trigger is a Menu row; a click closes the chain through the
// holder's `dismiss`), and the surface then takes the column whole, so a
// Repeater in it keeps the items it made. A file of its own, so that a menu
// loads its surface only when it first opens.
Column {
    readonly property bool kivMenuSurface: true
    property var dismissAction: null
    visible: false
    spacing: 4
    function dismiss() {
        if (dismissAction)
            dismissAction()
    }
}
