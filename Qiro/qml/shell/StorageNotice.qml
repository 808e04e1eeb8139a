import QtQuick
import QiroDesign
import Qiro

// The strip at the top of the window that says what is wrong with saving
// (the store's storage error) for as long as it is so.
Rectangle {
    id: notice

    readonly property string message: ShellState.storageError

    objectName: "storageNotice"
    visible: message.length > 0
    implicitHeight: visible ? label.implicitHeight + 2 * Tokens.spacingLabel + Tokens.hairlineWidth : 0
    color: Tokens.sidebarRowBgSelected

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Text {
        id: label
        objectName: "storageNoticeText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Tokens.pageInset
        anchors.rightMargin: Tokens.pageInset
        text: notice.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.textPrimary
        font.pixelSize: Tokens.fontSizeBody
    }

    Hairline {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
