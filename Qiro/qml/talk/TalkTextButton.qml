import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A plain (borderless) button of the Talk views: its title in the accent
// colour, dimmed when pressed or disabled, a focus ring just outside it.
T.AbstractButton {
    id: control

    property color ink: Tokens.accent
    property real fontSize: TalkStyle.smallFontSize * Tokens.textScale

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: control.fontSize
        color: control.ink
        opacity: !control.enabled ? Tokens.disabledOpacity : control.down ? 0.6 : 1
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        x: -3
        y: -3
        width: control.width + 6
        height: control.height + 6
        radius: Tokens.radiusRow
        color: "transparent"
        border.width: Tokens.hairlineWidth
        border.color: control.visualFocus ? Tokens.accent : "transparent"
    }
}
