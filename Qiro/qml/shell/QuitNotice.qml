import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// What quitting has to tell the owner (saving paused, hand-offs not saved),
// with one Close button. Closing it lets the shell finish (or stay, when the
// owner is to try again). The control kit's dialog takes this over.
Popup {
    id: notice

    objectName: "quitNotice"
    modal: true
    visible: ShellState.quitNotice.length > 0
    anchors.centerIn: parent
    width: Math.min(Tokens.readableWidth, parent ? parent.width - 2 * Tokens.pageInset : Tokens.readableWidth)
    padding: Tokens.spacingSection
    closePolicy: Popup.CloseOnEscape
    focus: true

    onClosed: ShellState.dismissQuitNotice()

    Accessible.role: Accessible.Dialog
    Accessible.name: ShellState.quitNotice

    background: Rectangle {
        color: Tokens.pageBg
        border.color: Tokens.divider
        border.width: Tokens.hairline
        radius: Tokens.radiusSheet
    }

    contentItem: Column {
        width: notice.availableWidth
        spacing: Tokens.spacingSection

        Text {
            objectName: "quitNoticeText"
            width: notice.availableWidth
            text: ShellState.quitNotice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.textPrimary
            font.pixelSize: Tokens.fontSizeBody
        }

        Button {
            objectName: "quitNoticeClose"
            anchors.right: parent.right
            text: "Close"
            focus: true
            onClicked: notice.close()
            Keys.onReturnPressed: notice.close()
            Keys.onEnterPressed: notice.close()

            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.pixelSize: Tokens.fontSizeBody
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            leftPadding: Tokens.pageInset
            rightPadding: Tokens.pageInset
            topPadding: Tokens.rowInsetV
            bottomPadding: Tokens.rowInsetV
            background: Rectangle {
                radius: Tokens.radiusControl
                color: parent.down ? Tokens.sidebarRowBgPressed : Tokens.sidebarRowBgSelected
                border.color: Tokens.focusRing
                border.width: parent.activeFocus ? Tokens.hairline : 0
            }
        }
    }
}
