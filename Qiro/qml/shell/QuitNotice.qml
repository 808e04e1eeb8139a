import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// What quitting has to tell the owner (saving paused, hand-offs not saved),
// with one Close button. Closing it lets the shell finish (or stay, when the
// owner is to try again).
Dialog {
    id: dialog

    objectName: "quitNotice"
    modal: true
    visible: ShellState.quitNotice.length > 0
    anchors.centerIn: parent
    width: Math.min(Tokens.readableWidth, parent ? parent.width - 2 * Tokens.pageInset : Tokens.readableWidth)
    closePolicy: Popup.CloseOnEscape
    standardButtons: Dialog.Close

    onClosed: ShellState.dismissQuitNotice()
    onRejected: ShellState.dismissQuitNotice()

    contentItem: Text {
        objectName: "quitNoticeText"
        text: ShellState.quitNotice
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.textPrimary
        font.pixelSize: Tokens.fontSizeBody
    }
}
