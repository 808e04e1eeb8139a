import QtQuick
import QiroDesign
import Qiro

// The strip at the top of the window that says what is wrong with saving
// (the store's storage error) for as long as it is so. While the latest
// changes failed to save it offers "Save again"; Qiro also retries on its own.
Rectangle {
    id: notice

    readonly property string message: ShellState.storageError
    readonly property bool offersSaveAgain: AppModel.saveRetry.unsaved

    objectName: "storageNotice"
    visible: message.length > 0
    implicitHeight: visible ? Math.max(label.implicitHeight, saveAgain.visible ? saveAgain.implicitHeight : 0)
                              + 2 * Tokens.spacingLabel + Tokens.hairlineWidth
                            : 0
    color: Tokens.sidebarRowBgSelected

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Text {
        id: label
        objectName: "storageNoticeText"
        anchors.left: parent.left
        anchors.right: saveAgain.visible ? saveAgain.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Tokens.pageInset
        anchors.rightMargin: saveAgain.visible ? Tokens.spacingLabel : Tokens.pageInset
        text: notice.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.textPrimary
        font.pixelSize: Tokens.fontSizeBody
    }

    KivButton {
        id: saveAgain
        objectName: "storageNoticeSaveAgain"
        anchors.right: parent.right
        anchors.rightMargin: Tokens.pageInset
        anchors.verticalCenter: parent.verticalCenter
        visible: notice.offersSaveAgain
        kind: KivButton.Quiet
        text: qsTr("Save again")
        onClicked: AppModel.saveRetry.saveAgain()
    }

    Hairline {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
