import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A quiet button that shows `selection` (the abbreviated date, and the
// short time with `includesTime`) after a calendar glyph; a click opens the
// date control in a pop-over with the typed-date field and a Done button.
// Closing it in any way (Done, the button again, a click outside, Escape)
// applies a time typed without Return.
KivButton {
    id: button

    property string title
    property alias selection: picker.selection
    property alias minimum: picker.minimum
    property alias includesTime: picker.includesTime
    readonly property bool open: popover.visible
    readonly property alias picker: picker

    function openPicker() {
        picker.now = new Date()
        picker.reset()
        popover.open()
    }

    kind: KivButton.Quiet
    glyph: "calendar"
    glyphColor: Tokens.ink
    text: {
        const date = picker.editor.dateText(picker.selection)
        return picker.includesTime ? date + " " + picker.editor.timeText(picker.selection) : date
    }
    Accessible.name: title

    onClicked: open ? popover.close() : openPicker()

    KivPopover {
        id: popover
        objectName: "kivDatePopover"
        y: button.height + 4
        padding: 16

        onAboutToHide: picker.applyTimeText()

        contentItem: Column {
            spacing: 12

            KivDateControl {
                id: picker
                title: button.title
                naturalText: true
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
}
