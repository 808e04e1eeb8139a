import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The account button at the top of the sidebar: the avatar, the owner's name
// and a chevron. A click (or Ctrl+Shift+A) opens the account menu; its frame
// in the window is the anchor the menu's panel hangs from.
T.AbstractButton {
    id: button

    readonly property string userName: AppModel.accountMenu.accountUserName
    readonly property bool open: AppModel.accountMenu.accountMenuPresented
    // The widest the button may be (the sidebar's width); the name elides.
    property real maxWidth: 100000

    objectName: "accountMenuButton"
    implicitWidth: label.implicitWidth + 2 * AccountStyle.buttonPadH
    implicitHeight: label.implicitHeight + 2 * AccountStyle.buttonPadV
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: userName.length > 0 ? userName : "Account"
    Accessible.description: "Opens the account menu"
    onClicked: AppModel.accountMenu.toggleAccountMenu()

    function reportAnchor() {
        if (!button.Window.window)
            return
        const p = button.mapToItem(null, 0, 0)
        AppModel.accountMenu.accountMenuAnchor = Qt.rect(p.x, p.y, button.width, button.height)
    }
    onXChanged: reportAnchor()
    onYChanged: reportAnchor()
    onWidthChanged: reportAnchor()
    onHeightChanged: reportAnchor()
    Component.onCompleted: KivLater.call(button, button.reportAnchor)
    Connections {
        target: AppModel.accountMenu
        function onAccountMenuPresentedChanged() { button.reportAnchor() }
    }

    KivToolTip {
        visible: button.hovered && !button.open
        text: "Account menu (Ctrl+Shift+A)"
    }

    background: Rectangle {
        radius: AccountStyle.rowRadius
        color: button.open || button.down ? Tokens.surface : "transparent"
        border.width: button.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            x: AccountStyle.buttonPadH
            anchors.verticalCenter: parent.verticalCenter
            spacing: AccountStyle.buttonSpacing

            AccountAvatar {
                anchors.verticalCenter: parent.verticalCenter
                name: button.userName
                size: AccountStyle.buttonAvatar
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.maxWidth - 2 * AccountStyle.buttonPadH - AccountStyle.buttonAvatar
                                - 2 * AccountStyle.buttonSpacing - AccountStyle.buttonChevronSize)
                text: button.userName.length > 0 ? button.userName : "Account"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AccountStyle.buttonNameSize * Tokens.textScale
                font.weight: Font.DemiBold
                color: Tokens.ink
            }
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: AccountStyle.buttonChevronSize
                color: Tokens.secondaryInk
                Accessible.ignored: true
            }
        }
    }
}
