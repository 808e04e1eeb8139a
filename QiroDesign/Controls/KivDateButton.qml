import QtQuick
import QtQuick.Templates as T
import QiroDesign
import "KivOnUse.js" as KivOnUse

// A quiet button that shows `selection` (the abbreviated date, and the
// short time with `includesTime`) after a calendar glyph; a click opens the
// date control in a pop-over with the typed-date field and a Done button.
// Closing it in any way (Done, the button again, a click outside, Escape)
// applies a time typed without Return.
//
// The pop-over and its control are made at the first opening (a date control
// costs more than the rest of a page header); until then the button's own
// editor holds the date and words the label.
KivButton {
    id: button

    property string title
    property alias selection: editor.selection
    property alias minimum: editor.minimum
    property alias includesTime: editor.includesTime
    readonly property bool open: popover !== null && popover.visible
    // The date control, once the pop-over is made.
    readonly property Item picker: popover ? popover.picker : null
    property T.Popup popover: null

    function openPicker() {
        if (!button.popover) {
            button.popover = KivOnUse.make(Qt.createComponent("KivDatePopover.qml"), button, {button: button})
            if (!button.popover)
                return
        }
        button.picker.now = new Date()
        button.picker.reset()
        button.popover.open()
    }

    // The control's choice, taken by a call: an assignment would drop a
    // binding the button's user has on `selection`.
    function take(date) {
        editor.setSelection(date)
    }

    kind: KivButton.Quiet
    glyph: "calendar"
    glyphColor: Tokens.ink
    text: {
        const date = editor.dateText(editor.selection)
        return editor.includesTime ? date + " " + editor.timeText(editor.selection) : date
    }
    Accessible.name: title

    onClicked: open ? popover.close() : openPicker()

    KivDateEditor {
        id: editor
        timeZone: KivCalendar.timeZone
        firstWeekday: KivCalendar.firstWeekday
        locale: KivCalendar.locale
    }
}
