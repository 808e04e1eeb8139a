import QtQuick
import QiroDesign

// The chrome of a board card, from the back: a faint accent halo (needs you
// only), the card with its fill and a one-point shadow (yours only), the
// content, the border (dashed 4/3 while waiting) and the ring while the card
// is selected or targeted. A change of state eases out over 0.2 s, except
// with reduce motion or in a snapshot; the ring never animates.
Item {
    id: surface

    // "yours", "working", "needsYou", "waiting" or "done".
    property string cardState: "yours"
    property bool selected: false
    property bool targeted: false
    property bool snapshot: false
    default property alias content: holder.data

    readonly property bool animates: !Tokens.reduceMotion && !surface.snapshot
    readonly property color yoursShadow: Tokens.dark ? Tokens.alpha("black", BoardStyle.yoursShadowDark)
                                                     : Tokens.alpha(Tokens.ink, BoardStyle.yoursShadowLight)

    // A state change eases; a flip of the appearance inside one state does not.
    state: cardState
    states: [
        State {
            name: "yours"
            PropertyChanges { target: fill; color: Tokens.cardYoursFill }
            PropertyChanges { target: border; color: Tokens.cardYoursBorder }
            PropertyChanges { target: shadow; color: surface.yoursShadow }
        },
        State {
            name: "working"
            PropertyChanges { target: fill; color: Tokens.cardWorkingFill }
            PropertyChanges { target: border; color: Tokens.cardWorkingBorder }
        },
        State {
            name: "needsYou"
            PropertyChanges { target: fill; color: Tokens.cardNeedsYouFill }
            PropertyChanges { target: border; color: Tokens.accent }
            PropertyChanges { target: halo; opacity: BoardStyle.haloOpacity }
        },
        State {
            name: "waiting"
            PropertyChanges { target: border; color: Tokens.cardWaitingBorder; dash: BoardStyle.waitingDash; gap: BoardStyle.waitingGap }
        },
        State { name: "done" }
    ]
    transitions: Transition {
        enabled: surface.animates
        ColorAnimation { duration: BoardStyle.stateDuration; easing.type: Easing.OutQuad }
        NumberAnimation { property: "opacity"; duration: BoardStyle.stateDuration; easing.type: Easing.OutQuad }
    }

    objectName: "boardCardSurface"

    Rectangle {
        id: halo
        objectName: "cardHalo"
        anchors.fill: parent
        anchors.margins: -BoardStyle.haloOutset
        radius: BoardStyle.haloRadius
        color: Tokens.accent
        opacity: 0
    }
    Rectangle {
        id: shadow
        objectName: "cardShadow"
        anchors.fill: parent
        anchors.topMargin: BoardStyle.shadowOffset + BoardStyle.shadowRadius
        anchors.bottomMargin: -BoardStyle.shadowOffset
        radius: BoardStyle.cardRadius
        color: "transparent"
    }
    Rectangle {
        id: fill
        objectName: "cardFill"
        anchors.fill: parent
        radius: BoardStyle.cardRadius
        color: "transparent"
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    DashedOutline {
        id: border
        objectName: "cardBorder"
        anchors.fill: parent
        radius: BoardStyle.cardRadius
        color: "transparent"
    }
    DashedOutline {
        objectName: "cardRing"
        anchors.fill: parent
        visible: surface.selected || surface.targeted
        radius: BoardStyle.cardRadius
        lineWidth: BoardStyle.ringWidth
        color: Tokens.accent
    }
}
