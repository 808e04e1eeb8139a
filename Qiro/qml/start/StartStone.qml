import QtQuick
import QiroDesign
import Qiro

// One stone of the cairn: its outline, and over it the filled stone while
// its step is done. Turning solid drops the fill into place: it fades in
// 28 points above its rest for 0.12 s, then falls in 0.28 s (an ease-out
// cubic); with reduce motion it only fades in where it rests. The state it
// is made in shows without a fall.
Item {
    id: stoneItem

    property int stone: 0
    property bool solid: false
    readonly property bool reduced: Tokens.reduceMotion

    StartStoneMark {
        anchors.fill: parent
        stone: stoneItem.stone
        filled: false
    }

    StartStoneMark {
        id: fill
        objectName: "startStoneFill"
        width: parent.width
        height: parent.height
        visible: stoneItem.solid
        stone: stoneItem.stone
        filled: true
    }

    onSolidChanged: {
        fall.stop()
        fill.y = 0
        fill.opacity = 1
        if (solid)
            fall.start()
    }

    ParallelAnimation {
        id: fall
        SequentialAnimation {
            PropertyAction { target: fill; property: "y"; value: stoneItem.reduced ? 0 : -StartStyle.fallDrop }
            PauseAnimation { duration: StartStyle.fallFadeMs }
            NumberAnimation {
                target: fill
                property: "y"
                to: 0
                duration: stoneItem.reduced ? 0 : StartStyle.fallDropMs
                easing.type: Easing.OutCubic
            }
        }
        SequentialAnimation {
            PropertyAction { target: fill; property: "opacity"; value: 0 }
            NumberAnimation { target: fill; property: "opacity"; to: 1; duration: StartStyle.fallFadeMs }
        }
    }
}
