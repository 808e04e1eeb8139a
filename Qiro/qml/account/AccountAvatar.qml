import QtQuick
import QiroDesign
import Qiro

// The owner's avatar: the initial of the name on an accent circle.
Rectangle {
    id: avatar

    property string name
    property real size: AccountStyle.buttonAvatar

    width: size
    height: size
    radius: size / 2
    color: Tokens.accent
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: avatar.name.length > 0 ? avatar.name.charAt(0).toUpperCase() : "?"
        textFormat: Text.PlainText
        font.pixelSize: avatar.size * AccountStyle.avatarInitialRatio
        font.weight: Font.DemiBold
        color: Tokens.dark ? Tokens.fixedDeepBackground : Tokens.background
    }
}
