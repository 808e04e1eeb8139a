import QtQuick
import QtQuick.Window
import QiroDesign

// The window of a modal dialog (see KivModal): a KivDialog card with one
// button per title in the order given. Button 0 has the cancel role and the
// Return key; a title that begins with "Delete" is drawn destructive.
// Return and Escape both answer 0; a button answers its index. The window
// opens with the keyboard on button 0, and Return on a button that has the
// keyboard answers that button, so what is announced is what Return does.
Window {
    id: panel

    property string dialogTitle
    property string detail
    property var buttonTitles: []

    // The index of the pressed title, once `answered`.
    property int answer: 0
    property bool answered: false

    signal finished(int index)

    function finish(index) {
        if (panel.answered)
            return
        panel.answer = index
        panel.answered = true
        panel.finished(index)
    }

    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    title: dialogTitle
    color: Tokens.surface
    width: card.implicitWidth
    height: card.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    onClosing: panel.finish(0)
    // The card takes the keys as soon as the window is active, on button 0
    // unless a button has them already.
    function focusFirst() {
        const focused = panel.activeFocusItem
        if (focused && focused.kivModalIndex !== undefined)
            return
        const first = buttons.itemAt(0)
        if (first)
            first.forceActiveFocus(Qt.OtherFocusReason)
        else
            card.forceActiveFocus()
    }
    Component.onCompleted: focusFirst()
    onActiveChanged: {
        if (active)
            focusFirst()
    }

    KivDialog {
        id: card
        objectName: "kivModalCard"
        anchors.fill: parent
        title: panel.dialogTitle
        detail: panel.detail
        focus: true

        actions: Repeater {
            id: buttons
            model: panel.buttonTitles

            delegate: KivButton {
                required property string modelData
                required property int index

                readonly property int kivModalIndex: index
                objectName: "kivModalButton" + index
                text: modelData
                role: index === 0 ? KivButton.RoleCancel : KivButton.RoleNone
                kind: modelData.startsWith("Delete") ? KivButton.Destructive : KivButton.Quiet
                onClicked: panel.finish(index)
            }
        }

        // Return is the focused button's, else button 0's; Escape cancels with 0.
        function pressReturn() {
            const focused = panel.activeFocusItem
            panel.finish(focused && focused.kivModalIndex !== undefined ? focused.kivModalIndex : 0)
        }
        Keys.onReturnPressed: pressReturn()
        Keys.onEnterPressed: pressReturn()
        Keys.onEscapePressed: panel.finish(0)
    }
}
