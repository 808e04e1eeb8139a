import QtQuick
import QtQuick.Templates as T
import QiroDesign

// An on/off setting as a full-width row: the label on the left, a 34 x 20
// capsule switch at the right edge. A click anywhere on the row flips it;
// assistive technology sees a checkbox with the label and its state.
T.Switch {
    id: control

    property bool drawFocused: visualFocus

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    padding: 0
    spacing: 12
    rightPadding: indicator.width + spacing
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.pixelSize: 13 * Tokens.textScale
    opacity: enabled ? 1 : Tokens.disabledOpacity

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    indicator: Rectangle {
        objectName: "kivToggleTrack"
        x: control.width - width
        y: (control.height - height) / 2
        width: 34
        height: 20
        radius: height / 2
        color: control.checked ? Tokens.alpha(Tokens.accent, 0.14) : Tokens.deepBackground
        border.width: Tokens.hairlineWidth
        border.color: control.checked || control.drawFocused ? Tokens.accent : Tokens.hairline

        Rectangle {
            objectName: "kivToggleKnob"
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: 14
            height: 14
            radius: 7
            color: control.checked ? Tokens.accent : Tokens.secondaryInk
        }
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Tokens.ink
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
