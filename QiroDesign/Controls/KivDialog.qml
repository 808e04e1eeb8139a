import QtQuick
import QiroDesign

// The kit's dialog card: 440 wide, a title at 15 semibold, an optional
// detail at 13 in the secondary ink, then the content (fields, messages) and
// the `actions` in a row at the trailing edge, 18 apart, on the surface
// colour. The sheet (KivDialogSheet) or the modal panel frames it.
//
// Keys: Return presses the button whose shortcut is Return, Escape the one
// whose shortcut is Escape or else asks to close (`dismissRequested`). Which
// button gets which key follows the roles of all its KivDialogButtons,
// worked out before the dialog shows (`refreshButtons`). The dialog opens
// with the keyboard on that Return button (`focusDefault`), and Return on a
// button that has the keyboard presses that button: what a screen reader
// announces as focused is always what Return does.
FocusScope {
    id: card

    property string title
    property string detail
    default property alias content: body.data
    property alias actions: actionRow.data
    // What the dialog's buttons declare.
    property bool hasDestructive: false
    property bool hasConfirm: false
    // The card's ground; a sheet that draws its own rounded frame clears it.
    property color fill: Tokens.surface

    readonly property bool kivDialogCard: true

    signal dismissRequested()

    function dialogButtons() {
        const found = []
        const visit = (item) => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.kivDialogButton === true)
                    found.push(child)
                visit(child)
            }
        }
        visit(card)
        return found
    }

    // Works out the keyboard shortcuts from the declared roles; call before
    // showing (when the dialog is not on screen yet, so every declared button
    // counts, shown or not).
    function refreshButtons() {
        let destructive = false
        let confirm = false
        for (const button of dialogButtons()) {
            if (button.role === KivButton.RoleDestructive)
                destructive = true
            else if (button.role !== KivButton.RoleCancel)
                confirm = true
        }
        card.hasDestructive = destructive
        card.hasConfirm = confirm
    }

    // Presses the first enabled button with that shortcut key; false when none has it.
    function pressShortcut(key) {
        for (const button of dialogButtons()) {
            if (button.visible && button.enabled && button.shortcutKey === key) {
                button.clicked()
                return true
            }
        }
        return false
    }

    // The button Return presses now, null when none has the key.
    function defaultButton() {
        for (const button of dialogButtons()) {
            if (button.visible && button.enabled && button.shortcutKey === Qt.Key_Return)
                return button
        }
        return null
    }

    // Gives the keyboard to the default button, else to the card.
    function focusDefault() {
        const button = defaultButton()
        if (button)
            button.forceActiveFocus(Qt.OtherFocusReason)
        else
            card.forceActiveFocus()
    }

    // Return: the dialog button that has the keyboard, else the default.
    function pressReturn() {
        const focused = card.Window.activeFocusItem
        if (focused && focused.kivDialogButton === true && focused.visible && focused.enabled
                && focused.card === card) {
            focused.clicked()
            return true
        }
        return pressShortcut(Qt.Key_Return)
    }

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 48

    Accessible.role: Accessible.Dialog
    Accessible.name: title
    // Read out with the title: what the question is about.
    Accessible.description: detail

    Component.onCompleted: refreshButtons()

    Rectangle {
        anchors.fill: parent
        color: card.fill
    }

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 18

        Text {
            objectName: "kivDialogTitle"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            font.pixelSize: 15 * Tokens.textScale
            font.weight: Font.DemiBold
            color: Tokens.ink
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "kivDialogDetail"
            width: parent.width
            visible: card.detail.length > 0
            text: card.detail
            textFormat: Text.PlainText
            font.pixelSize: 13 * Tokens.textScale
            color: Tokens.secondaryInk
            wrapMode: Text.Wrap
        }

        Column {
            id: body
            width: parent.width
            spacing: 18
            visible: children.length > 0
        }

        Item {
            width: parent.width
            height: actionRow.implicitHeight
            visible: actionRow.children.length > 0

            Row {
                id: actionRow
                anchors.right: parent.right
                spacing: 8
            }
        }
    }

    Keys.onReturnPressed: pressReturn()
    Keys.onEnterPressed: pressReturn()
    Keys.onEscapePressed: {
        if (!pressShortcut(Qt.Key_Escape))
            card.dismissRequested()
    }
}
