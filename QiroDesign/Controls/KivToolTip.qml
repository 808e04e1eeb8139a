import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's help tag for the item it is declared in (`parent`): a small
// raised label (12, ink on the surface colour, hairline border) that appears
// after `delay` while `visible`. The pop-up itself (`tag`) is made the first
// time it is to show: most tags of a window (one per row, per button) never
// are.
//
// It opens under `around` (a rect in parent coordinates; the parent's
// bounds while undefined), or over it when the window has no room below,
// centred on `centreX` (the parent's centre while undefined): never over the
// control itself, so the row or button being read stays readable. With
// `beside` it opens right of `around` (left when only that side holds it),
// level with it: a line of a list whose neighbours must stay readable. `implicitWidth`/`implicitHeight` are the pop-up's, 0 before
// it exists.
//
// A tag keeps out of the way of what its control does: a press anywhere,
// the control held down, the control's own pop-over open (`open` on the
// control) or any of the kit's pop-overs open while the control lies outside
// it hides the tag, shown or still waiting out its delay, and it stays hidden
// until it is asked for anew (the pointer leaves and comes back).
//
// Every ToolTip of the program (the attached ToolTip of the kit's style) is a
// `KivToolTip.Tag`.
Item {
    id: tip

    property string text
    property int delay: 0
    property int timeout: -1
    property var around: undefined
    property var centreX: undefined
    property bool beside: false
    // The pop-up, once made.
    property T.ToolTip tag: null

    // This item itself takes no room.
    width: 0
    height: 0
    visible: false
    implicitWidth: tag ? tag.implicitWidth : 0
    implicitHeight: tag ? tag.implicitHeight : 0

    onVisibleChanged: {
        if (visible && !tag && parent)
            tag = tagShape.createObject(parent)
    }

    Component {
        id: tagShape
        Tag {
            parent: tip.parent
            text: tip.text
            delay: tip.delay
            timeout: tip.timeout
            around: tip.around
            centreX: tip.centreX
            beside: tip.beside
            visible: tip.visible
        }
    }

    component Tag: T.ToolTip {
        id: control

        // Parent coordinates, as on KivToolTip.
        property var around: undefined
        property var centreX: undefined
        property bool beside: false
        readonly property real gap: 4
        // Whether the tag must not show now (see above).
        readonly property bool hushed: {
            const own = control.parent
            if (!own)
                return false
            if (own.pressed === true || own.down === true || own.open === true)
                return true
            return KivOpenPopovers.any && !control.insidePopup(own)
        }

        // Whether `item` sits in a pop-up (a menu, a pop-over) of the window.
        function insidePopup(item) {
            const overlay = T.Overlay.overlay
            for (let p = item; p; p = p.parent) {
                if (p === overlay)
                    return true
            }
            return false
        }

        function place() {
            const overlay = T.Overlay.overlay
            if (!control.parent || !overlay)
                return
            const own = control.parent
            const around = control.around !== undefined ? control.around : Qt.rect(0, 0, own.width, own.height)
            const corner = own.mapToItem(overlay, around.x, around.y)
            const bounds = Qt.rect(corner.x, corner.y, around.width, around.height)
            const centre = own.mapToItem(overlay, control.centreX !== undefined ? control.centreX : own.width / 2, 0).x
            const room = Qt.rect(control.margins, control.margins, overlay.width - 2 * control.margins,
                                 overlay.height - 2 * control.margins)
            const need = Qt.size(control.implicitWidth, control.implicitHeight)
            const spot = control.beside ? KivPlacement.tagBeside(bounds, need, room, control.gap)
                                        : KivPlacement.tag(bounds, centre, need, room, control.gap)
            const origin = control.parent.mapFromItem(overlay, spot.x, spot.y)
            control.x = origin.x
            control.y = origin.y
        }

        onAboutToShow: place()
        // Closing stops a pending delay too; the tag's request still stands,
        // so it comes back only when asked for again.
        onHushedChanged: if (hushed) close()
        // Asked for again while hushed: never seen, closed on the next turn.
        onOpened: if (hushed) KivLater.call(tip, control.close)
        opacity: hushed ? 0 : 1
        onImplicitWidthChanged: if (visible) place()
        onImplicitHeightChanged: if (visible) place()
        onCentreXChanged: if (visible) place()
        // The style's one shared tag moves from item to item while shown.
        onParentChanged: if (visible) place()

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)

        margins: 6
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        // A press on the control too: a click hides the tag.
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside | T.Popup.CloseOnReleaseOutsideParent

        contentItem: Text {
            text: control.text
            textFormat: Text.PlainText
            font.pixelSize: 12 * Tokens.textScale
            color: Tokens.ink
            wrapMode: Text.Wrap
        }

        background: ContinuousRect {
            color: Tokens.surface
            borderColor: Tokens.hairline
            borderWidth: Tokens.hairlineWidth
            radius: Tokens.radiusRow
        }
    }
}
