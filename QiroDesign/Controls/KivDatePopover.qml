import QtQuick
import QiroDesign

// A KivDateButton's pop-over: the date control, following the button's date
// and handing each change back, and Done. Made at the button's first opening.
KivPopover {
    id: popover

    required property KivDateButton button
    readonly property alias picker: picker

    objectName: "kivDatePopover"
    y: popover.button.height + 4
    padding: 16

    onAboutToHide: picker.applyTimeText()

    contentItem: Column {
        spacing: 12

        KivDateControl {
            id: picker
            title: popover.button.title
            naturalText: true
            selection: popover.button.selection
            minimum: popover.button.minimum
            includesTime: popover.button.includesTime
            onSelectionChanged: popover.button.take(selection)
        }

        KivButton {
            objectName: "kivDateDone"
            anchors.right: parent.right
            text: "Done"
            kind: KivButton.Filled
            onClicked: popover.close()
        }
    }
}
