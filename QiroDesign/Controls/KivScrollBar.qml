import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's scroll bar: a thin rounded knob in the secondary ink at 0.55 and
// no track. It shows while the pointer is over it, while it is dragged and
// while the content moves, and only when the content is larger than the view.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    // The knob is inset 3 across its thickness and runs to the ends.
    padding: 0
    leftPadding: horizontal ? 0 : 3
    rightPadding: horizontal ? 0 : 3
    topPadding: horizontal ? 3 : 0
    bottomPadding: horizontal ? 3 : 0
    // Shows the knob for a moment (a menu that opens with more than fits).
    function flash() {
        if (control.size < 1.0) {
            control.flashing = true
            flashTimer.restart()
        }
    }
    property bool flashing: false

    minimumSize: orientation === Qt.Horizontal ? height / width : width / height
    hoverEnabled: true
    visible: control.policy !== T.ScrollBar.AlwaysOff && control.size < 1.0

    contentItem: Rectangle {
        objectName: "kivScrollKnob"
        implicitWidth: 9
        implicitHeight: 9
        radius: Math.min(6, Math.min(width, height) / 2)
        color: Tokens.alpha(Tokens.secondaryInk, 0.55)
        opacity: control.policy === T.ScrollBar.AlwaysOn
                 || ((control.active || control.flashing) && control.size < 1.0) ? 1.0 : 0.0

        Behavior on opacity {
            enabled: !Tokens.reduceMotion
            NumberAnimation { duration: 200 }
        }
    }

    Timer {
        id: flashTimer
        interval: 1000
        onTriggered: control.flashing = false
    }

    // No track.
    background: Item {
        implicitWidth: 15
        implicitHeight: 15
    }
}
