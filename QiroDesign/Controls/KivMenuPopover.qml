import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A KivMenu's pop-over with its menu surface, made at the menu's first
// opening: in a file of its own so that a menu on screen loads neither the
// pop-over nor the surface before then.
KivPopover {
    id: popover

    required property KivMenu menu

    objectName: "kivMenuPopover"
    // Under the trigger (over it when only that side has room);
    // beside the row, just clear of its menu, when nested.
    placement: popover.menu.inMenu ? KivPopover.Beside : KivPopover.Under
    anchor: Qt.rect(0, 0, popover.menu.width, popover.menu.height)
    gap: popover.menu.inMenu ? 12 : 4
    lift: 8
    // Escape is the surface's: it closes the whole chain.
    closePolicy: T.Popup.CloseOnPressOutsideParent
    contentItem: KivMenuSurface {
        dismissAction: popover.menu.closeChain
    }

    onOpened: contentItem.focusFirst()
}
