import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The day grid's context menu: the actions the grid offers where it was
// asked for, a divider and the disabled hint last; a choice goes back to the
// grid. Made at its first opening (most days never open it).
KivPopover {
    id: popover

    required property DayGridView grid
    // The grid's entries: its actions, then a separator and the hint.
    property var entries: []

    objectName: "dayGridMenu"
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    contentItem: KivMenuSurface {
        dismissAction: popover.close

        Repeater {
            model: popover.entries.slice(0, Math.max(0, popover.entries.length - 2))
            KivMenuButton {
                required property var modelData
                required property int index
                objectName: "dayGridMenu_" + index
                text: modelData.title
                enabled: modelData.enabled
                onTriggered: {
                    popover.close()
                    popover.grid.chooseMenuItem(index)
                }
            }
        }
        MenuDivider {}
        KivMenuButton {
            objectName: "dayGridMenuHint"
            text: popover.entries.length > 0 ? popover.entries[popover.entries.length - 1].title : ""
            enabled: false
        }
    }
}
