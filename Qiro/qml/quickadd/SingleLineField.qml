import QtQuick
import QiroDesign
import Qiro

// One typed input: a one-line TextEdit with its SingleLineTextView helper
// (key map, unchipping, token styling, focus requests), the pills drawn
// behind the text and a placeholder while it is empty. It scrolls
// sideways to keep the caret in view, its one line centred; or with `wraps`
// it breaks its line at the width, keeps the text 3 points from the top and
// grows to the height the view measures for the text (`heightReported`
// after every update). Every typed input is built on it.
Item {
    id: field

    property real fontSize: Tokens.fontSizeBody * Tokens.textScale
    property int fontWeight: Font.Normal
    property string placeholder
    property string accessibleName: placeholder
    property real horizontalPadding: FieldLineStyle.linePadding
    readonly property alias edit: edit
    readonly property alias view: view
    readonly property alias text: edit.text
    property alias takesFocus: view.takesFocus
    // Set once, before the field is shown.
    property bool wraps: false
    readonly property real lineHeight: Math.ceil(fontSize * 1.6)
    // The last height the view measured for the wrapped text.
    property real measuredHeight: 0

    signal heightReported(real height)

    implicitHeight: wraps ? Math.max(lineHeight, measuredHeight) : lineHeight
    implicitWidth: 320

    function requestFocus(selectAll) { view.requestFocus(selectAll) }

    SingleLineTextView {
        id: view
        target: edit
        // A typed line holds at most what the views lay out of a title; a
        // longer paste goes in cut, with one sentence.
        maximumLength: 2000
        onLengthLimited: (limit) => AppModel.undoToasts.showNotice("This field holds up to " + limit.toLocaleString(Qt.locale("en_US"), "f", 0)
                                                         + " characters, so the rest of the pasted text was left out.")
        placeholder: field.placeholder
        dark: Tokens.dark
        wrapsLines: field.wraps
        pillHeight: Math.round(field.fontSize + FieldLineStyle.pillHeightExtra)
        onHeightReported: (height) => {
            field.measuredHeight = height
            field.heightReported(height)
        }
    }

    Flickable {
        id: flick
        objectName: "singleLineFlick"
        anchors.fill: parent
        clip: true
        interactive: false
        contentWidth: field.wraps ? width
                                  : Math.max(width, edit.contentWidth + 2 * field.horizontalPadding + FieldLineStyle.pillInset)
        contentHeight: height
        boundsBehavior: Flickable.StopAtBounds
        // The text keeps to the visible area; the inset follows its height.
        onHeightChanged: view.tile(height)
        Component.onCompleted: view.tile(height)

        function keepCaretVisible() {
            const r = edit.cursorRectangle
            const left = edit.x + r.x - FieldLineStyle.pillInset
            const right = edit.x + r.x + r.width + FieldLineStyle.pillInset
            if (left < contentX)
                contentX = Math.max(0, left)
            else if (right > contentX + width)
                contentX = right - width
        }

        Repeater {
            model: view.pills
            delegate: Rectangle {
                id: pill
                required property var modelData
                readonly property int revision: view.layoutRevision + edit.length
                // The pills can trail the text by a turn (a text set from outside
                // shortens it before the view re-reads it): never ask past its end.
                readonly property rect first: { revision; edit.contentWidth; return edit.positionToRectangle(Math.min(modelData.start, edit.length)) }
                readonly property rect last: { revision; edit.contentWidth; return edit.positionToRectangle(Math.min(modelData.end, edit.length)) }
                // A pill broken over two lines is drawn on its first line only.
                readonly property real glyphWidth: last.y === first.y ? last.x - first.x
                                                                      : edit.width - first.x
                objectName: "pill." + modelData.start + "." + modelData.end
                // Never past the text, never a pill scrolled out on the left.
                visible: modelData.end <= edit.length && glyphWidth > 0.5
                         && edit.x + first.x >= flick.contentX - 0.5
                x: edit.x + first.x - FieldLineStyle.pillInset
                width: glyphWidth + 2 * FieldLineStyle.pillInset
                height: view.pillHeight
                y: edit.y + first.y + first.height / 2 - height / 2
                radius: FieldLineStyle.pillRadius
                color: modelData.color
            }
        }

        TextEdit {
            id: edit
            objectName: "singleLineEdit"
            x: field.horizontalPadding
            y: view.textInset
            width: field.wraps ? flick.width - 2 * field.horizontalPadding
                               : Math.max(contentWidth, flick.width - 2 * field.horizontalPadding)
            textFormat: TextEdit.PlainText
            wrapMode: field.wraps ? TextEdit.Wrap : TextEdit.NoWrap
            selectByMouse: true
            activeFocusOnPress: view.takesFocus
            color: Tokens.ink
            // The kit's text selection: plain to see in both appearances
            // (the refused words of a Talk line come back selected).
            selectionColor: Tokens.alpha(Tokens.accent, 0.35)
            selectedTextColor: Tokens.ink
            font.pixelSize: field.fontSize
            font.weight: field.fontWeight
            cursorDelegate: Rectangle {
                width: 1
                color: Tokens.accent
                visible: edit.activeFocus && edit.cursorVisible
            }
            // An editable text for assistive technology (with its text
            // interface), whether or not it was running when the field was made.
            Accessible.role: Accessible.EditableText
            Accessible.name: field.accessibleName
            onCursorRectangleChanged: flick.keepCaretVisible()
        }

        Text {
            objectName: "placeholder"
            x: edit.x
            y: edit.y
            visible: edit.length === 0 && edit.preeditText === ""
            text: field.placeholder
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font: edit.font
        }
    }

    // A right click opens the input's own menu; its items are made at the
    // first opening (every title and palette field has one).
    KivContextMenu {
        id: menu
        atPointer: true
        laterItems: Component {
            Item {
                KivMenuButton { text: "Cut"; enabled: edit.selectedText !== ""; onTriggered: edit.cut() }
                KivMenuButton { text: "Copy"; enabled: edit.selectedText !== ""; onTriggered: edit.copy() }
                KivMenuButton { text: "Paste"; enabled: edit.canPaste; onTriggered: view.paste(false) }
                KivMenuButton { text: "Select All"; onTriggered: edit.selectAll() }
            }
        }
    }
}
