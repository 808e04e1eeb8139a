import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's pop-over: a raised panel inside the window (menus, the date
// button's picker, context menus) with a hairline border, rounded corners
// and the kit's shadow. Kept inside the window with an 8-point margin.
T.Popup {
    id: popover

    padding: 0
    margins: 8
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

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
