import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's pop-over: a raised panel inside the window (menus, the date
// button's picker, context menus) with a hairline border, rounded corners
// and the kit's shadow. Kept inside the window with an 8-point margin.
//
// Where it opens: `Free` leaves x and y to the caller. `Under` opens `gap`
// under `anchor` when it fits there, else over it when it fits there, else on
// the roomier side at that side's height (then a menu scrolls). `Beside`
// opens `gap` right of `anchor` (left when only that side has room), its top
// `lift` above the anchor's. `anchor` is in the parent's coordinates; the
// place is worked out each time the pop-over opens and when its content
// grows or shrinks while it is open (KivPlacement).
T.Popup {
    id: popover

    enum Placement { Free, Under, Beside }
    property int placement: KivPopover.Free
    property rect anchor: Qt.rect(0, 0, 0, 0)
    property real gap: 4
    property real lift: 0

    padding: 0
    margins: 8
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    // Opens under `rect` (parent coordinates): a trigger's bounds, or a 1 x 1
    // point for a menu at the pointer.
    function openUnder(rect) {
        popover.placement = KivPopover.Under
        popover.anchor = rect
        popover.open()
    }

    function place() {
        const overlay = T.Overlay.overlay
        if (popover.placement === KivPopover.Free || !popover.parent || !overlay)
            return
        // Content laid out by positioners is measured now, not on the next frame.
        if (popover.contentItem && typeof popover.contentItem.measure === "function")
            popover.contentItem.measure()
        const corner = popover.parent.mapToItem(overlay, popover.anchor.x, popover.anchor.y)
        const at = Qt.rect(corner.x, corner.y, popover.anchor.width, popover.anchor.height)
        const need = Qt.size(popover.implicitWidth, popover.implicitHeight)
        const room = Qt.rect(popover.margins, popover.margins, overlay.width - 2 * popover.margins,
                             overlay.height - 2 * popover.margins)
        const spot = popover.placement === KivPopover.Beside
            ? KivPlacement.submenu(at, need, room, popover.gap, popover.lift)
            : KivPlacement.menu(at, need, room, popover.gap)
        const origin = popover.parent.mapFromItem(overlay, spot.x, spot.y)
        popover.x = origin.x
        popover.y = origin.y
        popover.height = spot.height
    }

    onAboutToShow: place()
    // Help tags keep out of the way while it is open.
    onVisibleChanged: KivOpenPopovers.report(popover, visible)
    onImplicitHeightChanged: if (visible) popover.place()

    background: Item {
        KivShadow {
            anchors.fill: panel
            source: panel
        }

        ContinuousRect {
            id: panel
            anchors.fill: parent
            color: Tokens.surface
            borderColor: Tokens.hairline
            borderWidth: Tokens.hairlineWidth
            radius: Tokens.radiusCard
        }
    }
}
