import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A passive scroll position mark in the kit's look: the scroll bar's knob
// without the scroll bar's handling.
T.ScrollIndicator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 3

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: Tokens.alpha(Tokens.secondaryInk, 0.55)
        visible: control.size < 1.0
        opacity: control.active ? 1.0 : 0.0

        Behavior on opacity {
            enabled: !Tokens.reduceMotion
            NumberAnimation { duration: 200 }
        }
    }
}
