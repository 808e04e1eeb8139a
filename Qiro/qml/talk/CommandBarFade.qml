import QtQuick
import QiroDesign
import Qiro

// The ground the page's last rows sink into behind the command bar: the
// window colour, transparent at the top, solid 40 points down.
Rectangle {
    id: fade

    // Where the ramp ends, as a fraction of the height.
    property real solidStop: 0.4

    objectName: "commandBarFade"
    enabled: false
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Tokens.alpha(Tokens.deepBackground, 0) }
        GradientStop { position: fade.solidStop; color: Tokens.deepBackground }
        GradientStop { position: 1; color: Tokens.deepBackground }
    }
}
