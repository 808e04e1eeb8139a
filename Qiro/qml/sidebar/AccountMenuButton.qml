import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The account button at the top of the sidebar. Until the account menu is
// built it is the least button: the avatar, the owner's name and a chevron,
// and a click opens settings.
T.AbstractButton {
    id: button

    property string userName

    objectName: "accountMenuButton"
    implicitWidth: label.implicitWidth + 2 * NavigationStyle.accountPadH
    implicitHeight: label.implicitHeight + 2 * NavigationStyle.accountPadV
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: userName.length > 0 ? userName : "Account"
    Accessible.description: "Opens settings"
    onClicked: AppModel.showSettings()

    background: Rectangle {
        radius: NavigationStyle.rowRadius
        color: button.down ? Tokens.surface : "transparent"
        border.width: button.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            x: NavigationStyle.accountPadH
            anchors.verticalCenter: parent.verticalCenter
            spacing: NavigationStyle.projectSpacing

            Rectangle {
                width: NavigationStyle.accountAvatar
                height: NavigationStyle.accountAvatar
                radius: width / 2
                color: Tokens.accent
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
                Text {
                    anchors.centerIn: parent
                    text: button.userName.length > 0 ? button.userName.charAt(0).toUpperCase() : "?"
                    textFormat: Text.PlainText
                    font.pixelSize: NavigationStyle.accountAvatar * 0.46
                    font.weight: Font.DemiBold
                    color: Tokens.background
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.userName.length > 0 ? button.userName : "Account"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: NavigationStyle.accountFont * Tokens.textScale
                font.weight: Font.DemiBold
                color: Tokens.ink
            }
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: NavigationStyle.disclosureGlyph
                color: Tokens.secondaryInk
                Accessible.ignored: true
            }
        }
    }
}
