import QtQuick
import QtQuick.Templates as T
import QiroDesign
import "KivOnUse.js" as KivOnUse

// A context menu for the item it is declared in (its parent, "the content"):
// a secondary click anywhere on the content, or the Menu key or Shift+F10
// while the content (or something inside it that lets the key pass) has
// focus, opens a menu surface of the items declared inside. Left clicks and
// Control-clicks reach the content as before.
//
// The menu is anchored below the content (`atPointer` false: the view form)
// or at the point asked for (`atPointer` true, or `openAt`: the row form, a
// 1 x 1 point anchor). An accessible "Show menu" element opens it too.
//
// `laterItems` (a component whose root's children are items) adds items made
// at the first opening instead of with the menu: for the menu every instance
// of a common control carries, such as a text input's Cut, Copy and Paste.
Item {
    id: context

    default property alias content: holder.data
    property bool atPointer: false
    readonly property bool open: popover !== null && popover.visible
    // Made with the pop-over on first opening, as KivMenu's.
    readonly property Item surface: popover ? popover.contentItem : null
    property T.Popup popover: null
    property Component laterItems: null

    function makePopover() {
        if (!context.popover) {
            // Loaded here, not with the menu: most context menus never open.
            const popover = KivOnUse.make(Qt.createComponent("KivContextPopover.qml"), context, {context: context})
            if (!popover)
                return null
            popover.contentItem.adopt(holder)
            // The later items' holder stays (hidden) and owns the items it hands over.
            if (context.laterItems)
                popover.contentItem.adopt(context.laterItems.createObject(context, {visible: false}))
            context.popover = popover
        }
        return context.popover
    }

    // The view form: anchored to the content's bounds.
    function openMenu() {
        const popover = context.makePopover()
        if (!popover)
            return
        popover.gap = 4
        popover.openUnder(Qt.rect(0, 0, context.width, context.height))
    }

    // The row form: anchored to the point (x, y) of the content.
    function openAt(x, y) {
        const popover = context.makePopover()
        if (!popover)
            return
        popover.gap = 0
        popover.openUnder(Qt.rect(x, y, 1, 1))
    }

    function close() {
        if (context.popover)
            context.popover.close()
    }

    anchors.fill: parent
    z: 1000

    MouseArea {
        objectName: "kivContextClickArea"
        anchors.fill: parent
        // Only secondary clicks: left presses (with or without Control) pass through.
        acceptedButtons: Qt.RightButton
        onPressed: (mouse) => {
            if (context.atPointer)
                context.openAt(mouse.x, mouse.y)
            else
                context.openMenu()
        }
    }

    KivContextKeys {
        target: context.parent
        onRequested: context.atPointer ? context.openAt(context.width / 2, context.height / 2)
                                       : context.openMenu()
    }

    // The assistive way in: an element named "Show menu" whose press opens the menu.
    Item {
        objectName: "kivContextShowMenu"
        width: 1
        height: 1
        Accessible.role: Accessible.Button
        Accessible.name: "Show menu"
        Accessible.onPressAction: context.openMenu()
    }

    // Holds the declared items, outside the scene, until the surface takes them.
    property Item _holder: KivMenuHolder {
        id: holder
        dismissAction: context.close
    }

}
