import QtQuick
import QiroDesign
import Qiro

// The ground the page's last rows sink into behind the command bar: the
// window colour, transparent at the top, solid 40 points down.
Rectangle {
    id: fade

    objectName: "commandBarFade"
    implicitHeight: CommandBarOverlayModel.fadeHeight(Tokens.textScale)
    enabled: false
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Tokens.alpha(Tokens.deepBackground, 0) }
        GradientStop { position: CommandBarOverlayModel.fadeSolidStop(Tokens.textScale); color: Tokens.deepBackground }
        GradientStop { position: 1; color: Tokens.deepBackground }
    }
}
