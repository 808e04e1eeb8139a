import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's help tag for the item it is declared in (`parent`): a small
// raised label (12, ink on the surface colour, hairline border) that appears
// after `delay` while `visible`. The pop-up itself (`tag`) is made the first
// time it is to show: most tags of a window (one per row, per button) never
// are. `x`, `y` place it as on the pop-up (centred above the parent unless
// set); `implicitWidth`/`implicitHeight` are the pop-up's, 0 before it exists.
//
// Every ToolTip of the program (the attached ToolTip of the kit's style) is a
// `KivToolTip.Tag`.
Item {
    id: tip

    property string text
    property int delay: 0
    property int timeout: -1
    // The pop-up, once made.
    property T.ToolTip tag: null

    // The pop-up's place and size; this item itself takes no room.
    width: 0
    height: 0
    visible: false
    x: { const above = parent; return above ? (above.width - implicitWidth) / 2 : 0 }
    y: -implicitHeight - 4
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
            x: tip.x
            y: tip.y
            visible: tip.visible
        }
    }

    component Tag: T.ToolTip {
        id: control

        x: { const above = parent; return above ? (above.width - implicitWidth) / 2 : 0 }
        y: -implicitHeight - 4

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)

        margins: 6
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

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
