import QtQuick
import QiroDesign
import Qiro

// The chrome of a task drawn as a board card, behind the card's content:
// a faint accent halo (needs you), the rounded card with its fill and
// shadow, the border (dashed while waiting) and, when selected or targeted,
// one accent ring. A change of state eases every layer but the ring over
// 0.2 s (halo, fill, shadow, the content's inks through `titleInk` and
// `noteInk`, the border and its dash) unless motion is reduced or the card
// is a still picture; a flip of the appearance changes them at once.
//
// Host API: `cardState` ("yours", "working", "needsYou", "waiting", "done"),
// `selected`, `targeted`, `snapshot`. `fill` is the state's fill on its own;
// `titleInk` and `noteInk` colour the card's title and hand-off note.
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
    function shadowOf(state) {
        if (state !== "yours")
            return Qt.rgba(0, 0, 0, 0)
        return Tokens.dark ? Tokens.alpha("black", 64 / 255) : Tokens.alpha(Tokens.ink, 20 / 255)
    }
    function titleInkOf(state) { return state === "done" ? Tokens.secondaryInk : Tokens.ink }
    function noteInkOf(state) { return state === "needsYou" ? Tokens.accent : Tokens.secondaryInk }
    function blend(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }
    // A change of state eases every layer from what it showed at that
    // moment (`from`, even mid-way through an earlier ease) to the new
    // state's value, `mix` going 0 -> 1; at rest the values are the state's
    // own, so a flip of the appearance changes them at once.
    property string lastState: cardState
    property real mix: 1
    property var from: null
    function eased(key, of) {
        return mix >= 1 || !from ? of(cardState) : blend(from[key], of(cardState), mix)
    }
    // How much of the layer that only `state` has shows (0 to 1).
    function weight(key, state) {
        const to = cardState === state ? 1 : 0
        return mix >= 1 || !from ? to : from[key] + (to - from[key]) * mix
    }
    // A card made in its state shows it at once: nothing was shown before.
    property bool made: false
    Component.onCompleted: made = true
    onCardStateChanged: {
        if (!made) {
            lastState = cardState
            return
        }
        const t = mix
        const was = lastState
        const shown = (key, of) => !from || t >= 1 ? of(was) : blend(from[key], of(was), t)
        const shownWeight = (key, state) => {
            const to = was === state ? 1 : 0
            return !from || t >= 1 ? to : from[key] + (to - from[key]) * t
        }
        from = {
            fill: shown("fill", fillOf), border: shown("border", borderOf), shadow: shown("shadow", shadowOf),
            titleInk: shown("titleInk", titleInkOf), noteInk: shown("noteInk", noteInkOf),
            halo: shownWeight("halo", "needsYou"), dash: shownWeight("dash", "waiting")
        }
        lastState = cardState
        if (animates) {
            mix = 0
            stateEase.restart()
        } else {
            mix = 1
        }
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

    readonly property color fill: eased("fill", fillOf)
    readonly property color border: eased("border", borderOf)
    readonly property color shadow: eased("shadow", shadowOf)
    readonly property color titleInk: eased("titleInk", titleInkOf)
    readonly property color noteInk: eased("noteInk", noteInkOf)
    readonly property real haloOpacity: weight("halo", "needsYou")
    readonly property real dashOpacity: weight("dash", "waiting")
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
