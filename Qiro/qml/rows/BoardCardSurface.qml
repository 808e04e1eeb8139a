import QtQuick
import QiroDesign
import Qiro

// The chrome of a task drawn as a board card, behind the card's content:
// a faint accent halo (needs you), the rounded card with its fill and
// shadow, the border (dashed while waiting) and, when selected or targeted,
// one accent ring. A change of state eases every layer but the ring over
// 0.2 s (halo, fill, shadow, the content's inks through `titleInk` and
// `noteInk`, the border and its dash) unless motion is reduced or the card
// is a still picture; a flip of the appearance changes them at once. The
// values of each layer are BoardCardLook's; the ease that moves them is here.
//
// Host API: `cardState` ("yours", "working", "needsYou", "waiting", "done"),
// `selected`, `targeted`, `snapshot`. `fill` is the state's fill on its own;
// `titleInk` and `noteInk` colour the card's title and hand-off note.
BoardCardLook {
    id: surface

    onEaseAsked: stateEase.restart()
    NumberAnimation {
        id: stateEase
        target: surface
        property: "mix"
        from: 0
        to: 1
        duration: 200
        easing.type: Easing.OutQuad
    }

    // The halo is made the first time the card needs the owner, and kept
    // (it fades out); it draws under the card.
    PartOnUse {
        host: surface
        keep: true
        active: surface.cardState === "needsYou"
        sourceComponent: Rectangle {
            objectName: "cardHalo"
            z: -1
            anchors.fill: parent
            anchors.margins: -3
            radius: 13
            color: Tokens.alpha(Tokens.accent, 31 / 255)
            opacity: surface.haloOpacity
        }
    }
    Rectangle {
        objectName: "cardShadow"
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: 10
        color: surface.shadow
    }
    Rectangle {
        objectName: "cardFill"
        anchors.fill: parent
        radius: 10
        color: surface.fill
    }
    // The solid border gives way to the dashed one while waiting.
    Rectangle {
        objectName: "cardBorder"
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: surface.border
        opacity: 1 - surface.dashOpacity
        visible: opacity > 0
    }
    // The dashed border while waiting (kept while it fades out), and the
    // ring while selected or targeted, are made when they first show.
    PartOnUse {
        host: surface
        keep: true
        active: surface.cardState === "waiting"
        sourceComponent: Canvas {
            id: dashed
            objectName: "cardDashedBorder"
            anchors.fill: parent
            opacity: surface.dashOpacity
            visible: opacity > 0
            readonly property color ink: surface.border
            onInkChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = ink
                ctx.lineWidth = 1
                ctx.lineCap = "butt"
                ctx.lineJoin = "miter"
                ctx.miterLimit = 10
                ctx.setLineDash([4, 3])
                ctx.beginPath()
                ctx.roundedRect(0.5, 0.5, width - 1, height - 1, 9.5, 9.5)
                ctx.stroke()
            }
        }
    }
    PartOnUse {
        host: surface
        keep: true
        active: surface.selected || surface.targeted
        sourceComponent: Rectangle {
            objectName: "cardRing"
            anchors.fill: parent
            visible: surface.selected || surface.targeted
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Tokens.accent
            z: 1
        }
    }
}
