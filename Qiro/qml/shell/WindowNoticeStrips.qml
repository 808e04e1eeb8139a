import QtQuick
import QiroDesign
import Qiro

// The one-time notices (AppModel.windowNotices) under the storage notice, one strip
// each: the sentence, the notice's action button when it has one, and a close
// button.
Column {
    id: strips

    objectName: "windowNotices"

    Repeater {
        model: AppModel.windowNotices

        delegate: Rectangle {
            id: strip

            required property string key
            required property string text
            required property string actionText

            objectName: "notice." + key
            width: strips.width
            implicitHeight: Math.max(label.implicitHeight, action.visible ? action.implicitHeight : 0,
                                     close.implicitHeight)
                            + 2 * Tokens.spacingLabel + Tokens.hairlineWidth
            height: implicitHeight
            color: Tokens.sidebarRowBgSelected

            Accessible.role: Accessible.AlertMessage
            Accessible.name: text

            Text {
                id: label
                objectName: "noticeText"
                anchors.left: parent.left
                anchors.right: action.visible ? action.left : close.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Tokens.pageInset
                anchors.rightMargin: Tokens.spacingLabel
                text: strip.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.textPrimary
                font.pixelSize: Tokens.fontSizeBody
            }

            KivButton {
                id: action
                objectName: "noticeAction"
                anchors.right: close.left
                anchors.rightMargin: Tokens.spacingLabel
                anchors.verticalCenter: parent.verticalCenter
                visible: strip.actionText.length > 0
                kind: KivButton.Quiet
                text: strip.actionText
                onClicked: AppModel.windowNotices.act(strip.key)
            }

            KivButton {
                id: close
                objectName: "noticeClose"
                anchors.right: parent.right
                anchors.rightMargin: Tokens.pageInset
                anchors.verticalCenter: parent.verticalCenter
                kind: KivButton.Bare
                glyph: "xmark"
                glyphColor: Tokens.secondaryInk
                Accessible.name: qsTr("Close")
                onClicked: AppModel.windowNotices.dismiss(strip.key)
            }

            Hairline {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }
    }
}
