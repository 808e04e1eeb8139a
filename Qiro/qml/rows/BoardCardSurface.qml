import QtQuick
import QiroDesign
import Qiro

// The chrome of a task drawn as a board card, behind the card's content:
// a faint accent halo (needs you), the rounded card with its fill and
// shadow, the border (dashed while waiting) and, when selected or targeted,
// one accent ring. A change of state eases over 0.2 s unless motion is
// reduced or the card is a still picture; the ring does not animate.
//
// Host API: `cardState` ("yours", "working", "needsYou", "waiting", "done"),
// `selected`, `targeted`, `snapshot`. `fill` is the state's fill on its own.
Item {
    id: surface

    property string cardState: "yours"
    property bool selected: false
    property bool targeted: false
    property bool snapshot: false

    function fillOf(state) {
        switch (state) {
        case "working": return Tokens.cardWorkingFill
        case "needsYou": return Tokens.cardNeedsYouFill
        case "waiting":
        case "done": return Qt.rgba(0, 0, 0, 0)
        default: return Tokens.cardYoursFill
        }
    }
    function borderOf(state) {
        switch (state) {
        case "working": return Tokens.cardWorkingBorder
        case "needsYou": return Tokens.accent
        case "waiting": return Tokens.cardWaitingBorder
        case "done": return Qt.rgba(0, 0, 0, 0)
        default: return Tokens.cardYoursBorder
        }
    }
    function blend(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }

    // A change of state eases from the old state's colours (`mix` 0 -> 1); a
    // flip of the appearance changes them at once.
    property string fromState: cardState
    property string lastState: cardState
    property real mix: 1
    onCardStateChanged: {
        fromState = lastState
        lastState = cardState
        if (animates)
            stateEase.restart()
        else
            mix = 1
    }
    NumberAnimation {
        id: stateEase
        target: surface
        property: "mix"
        from: 0
        to: 1
        duration: 200
        easing.type: Easing.OutQuad
    }

    readonly property color fill: mix >= 1 ? fillOf(cardState) : blend(fillOf(fromState), fillOf(cardState), mix)
    readonly property color border: mix >= 1 ? borderOf(cardState)
                                             : blend(borderOf(fromState), borderOf(cardState), mix)
    readonly property color shadow: cardState !== "yours" ? "transparent"
                                    : Tokens.dark ? Tokens.alpha("black", 64 / 255)
                                                  : Tokens.alpha(Tokens.ink, 20 / 255)
    readonly property bool animates: !Tokens.reduceMotion && !snapshot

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
            // Fades in from nothing, as it did before it was made on use.
            opacity: 0
            Component.onCompleted: opacity = Qt.binding(() => surface.cardState === "needsYou" ? 1 : 0)
            Behavior on opacity { enabled: surface.animates; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
    }
    Rectangle {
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
        border.width: surface.cardState === "waiting" ? 0 : 1
        border.color: surface.border
    }
    // The dashed border while waiting, and the ring while selected or
    // targeted, are made when they first show.
    PartOnUse {
        host: surface
        active: surface.cardState === "waiting"
        sourceComponent: Canvas {
            id: dashed
            objectName: "cardDashedBorder"
            anchors.fill: parent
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
