import QtQuick
import QtQuick.Templates as T
import QiroDesign
import "KivOnUse.js" as KivOnUse

// The kit's pop-up menu: a trigger button that opens a pop-over holding a
// KivMenuSurface with the items declared inside. Outside a menu the trigger
// is a Quiet button (Bare with `bare`); inside another menu it is a Menu row
// with a chevron and opens beside that row. Choosing an item, Escape in any
// surface, or any button inside closes every menu of the chain, innermost
// first; a nested menu's trigger keeps the chain open.
//
// `items`, a component whose root is a KivMenuHolder, makes the items
// at the first opening instead of with the menu: for a menu whose items cost
// more than its button (the main menu, a page's menus).
KivButton {
    id: menu

    property bool bare: false
    default property alias content: holder.data
    property Component items: null
    readonly property bool open: popover !== null && popover.visible
    // The surface of the menu, for tests and callers that add keys: made
    // with the pop-over on first opening (most menus on screen never open).
    readonly property Item surface: popover ? popover.contentItem : null
    property T.Popup popover: null

    // Closes this menu and every menu it sits in.
    function closeChain() {
        if (menu.popover)
            menu.popover.close()
        if (menu.menuSurface)
            menu.menuSurface.dismiss()
    }

    function openMenu() {
        if (!menu.popover) {
            // Loaded here, not with the menu: most menus on screen never open.
            const popover = KivOnUse.make(Qt.createComponent("KivMenuPopover.qml"), menu, {menu: menu})
            if (!popover)
                return
            popover.contentItem.adopt(menu.items ? menu.items.createObject(menu, {dismissAction: menu.closeChain})
                                                 : holder)
            menu.popover = popover
        }
        menu.popover.open()
        // Qt keeps a pop-over it counts as shown from opening again while its
        // item is hidden; closing it first clears that, so a click always opens.
        if (!menu.popover.visible) {
            KivOpenPopovers.trace(menu, "opening did not show it: closing and opening again")
            menu.popover.close()
            menu.popover.open()
        }
    }

    kind: inMenu ? KivButton.Menu : bare ? KivButton.Bare : KivButton.Quiet
    trailingGlyph: inMenu ? "chevron.right" : ""
    keepsMenuOpen: true
    Accessible.role: Accessible.ButtonMenu

    onClicked: {
        KivOpenPopovers.trace(menu, open ? "clicked while open: closing" : "clicked while closed: opening")
        open ? popover.close() : openMenu()
    }

    // Holds the declared items, outside the scene, until the surface takes
    // them; they know from the start that they sit in a menu.
    property Item _holder: KivMenuHolder {
        id: holder
        dismissAction: menu.closeChain
    }
}
