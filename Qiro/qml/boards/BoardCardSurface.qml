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
    readonly property color fill: {
        switch (cardState) {
        case "working": return Tokens.cardWorkingFill
        case "needsYou": return Tokens.cardNeedsYouFill
        case "yours": return Tokens.cardYoursFill
        default: return "transparent"
        }
    }
    readonly property color border: {
        switch (cardState) {
        case "yours": return Tokens.cardYoursBorder
        case "working": return Tokens.cardWorkingBorder
        case "needsYou": return Tokens.accent
        case "waiting": return Tokens.cardWaitingBorder
        default: return "transparent"
        }
    }
    readonly property color shadow: cardState !== "yours" ? "transparent"
        : Tokens.dark ? Tokens.alpha("black", BoardStyle.yoursShadowDark)
                      : Tokens.alpha(Tokens.ink, BoardStyle.yoursShadowLight)

    objectName: "boardCardSurface"

    Rectangle {
        objectName: "cardHalo"
        anchors.fill: parent
        anchors.margins: -BoardStyle.haloOutset
        radius: BoardStyle.haloRadius
        color: Tokens.accent
        opacity: surface.cardState === "needsYou" ? BoardStyle.haloOpacity : 0
        Behavior on opacity { enabled: surface.animates; NumberAnimation { duration: BoardStyle.stateDuration; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        objectName: "cardShadow"
        anchors.fill: parent
        anchors.topMargin: BoardStyle.shadowOffset + BoardStyle.shadowRadius
        anchors.bottomMargin: -BoardStyle.shadowOffset
        radius: BoardStyle.cardRadius
        color: surface.shadow
    }
    Rectangle {
        objectName: "cardFill"
        anchors.fill: parent
        radius: BoardStyle.cardRadius
        color: surface.fill
        Behavior on color { enabled: surface.animates; ColorAnimation { duration: BoardStyle.stateDuration; easing.type: Easing.OutQuad } }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    DashedOutline {
        objectName: "cardBorder"
        anchors.fill: parent
        radius: BoardStyle.cardRadius
        color: surface.border
        dash: surface.cardState === "waiting" ? BoardStyle.waitingDash : 0
        gap: surface.cardState === "waiting" ? BoardStyle.waitingGap : 0
        Behavior on color { enabled: surface.animates; ColorAnimation { duration: BoardStyle.stateDuration; easing.type: Easing.OutQuad } }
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
