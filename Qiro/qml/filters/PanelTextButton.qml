import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A plain text button of the panel ("Save as filter", "Reset all", "Save",
// "Done"): its text in `textColor`, faint while disabled.
T.AbstractButton {
    id: button

    property color textColor: Tokens.accent
    property int alignment: Text.AlignLeft

    implicitWidth: label.implicitWidth + 2 * NavigationStyle.backPadTrailing
    implicitHeight: NavigationStyle.valueHeight
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: NavigationStyle.chipRadius
        color: button.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity) : "transparent"
        border.width: button.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }
    contentItem: Item {
        Text {
            id: label
            anchors.fill: parent
            anchors.leftMargin: NavigationStyle.backPadTrailing
            anchors.rightMargin: NavigationStyle.backPadTrailing
            horizontalAlignment: button.alignment
            verticalAlignment: Text.AlignVCenter
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
            color: button.enabled ? button.textColor : Tokens.faintInk
        }
    }
}
