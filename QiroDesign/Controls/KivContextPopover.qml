import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A KivContextMenu's pop-over with its menu surface, made at the menu's
// first opening: in a file of its own so that the many inputs carrying a
// context menu load neither the pop-over nor the surface before then.
KivPopover {
    id: popover

    required property KivContextMenu context

    objectName: "kivContextPopover"
    closePolicy: T.Popup.CloseOnPressOutside
    contentItem: KivMenuSurface {
        dismissAction: popover.context.close
    }

    onOpened: contentItem.focusFirst()
}
