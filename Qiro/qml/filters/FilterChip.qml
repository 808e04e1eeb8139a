import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A chip of the filters panel (mark, date, priority): accent-tinted and
// stroked while selected, hairline-stroked otherwise.
T.AbstractButton {
    id: chip

    property bool selected: false
    property color textColor: Tokens.secondaryInk
    property real fixedWidth: 0
    property real padH: NavigationStyle.dateChipPadH
    property real chipHeight: NavigationStyle.filterChipHeight
    property string count
    property color countColor: Tokens.accent
    property Component leading: null

    implicitWidth: fixedWidth > 0 ? fixedWidth : label.implicitWidth + 2 * padH
    implicitHeight: chipHeight
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.description: count

    background: Rectangle {
        radius: NavigationStyle.chipRadius
        color: chip.selected ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity)
                             : chip.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity / 2) : "transparent"
        border.width: Tokens.hairlineWidth
        border.color: chip.selected ? Tokens.alpha(Tokens.accent, NavigationStyle.strokeOpacity)
                                    : chip.visualFocus ? Tokens.accent : Tokens.hairline
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: NavigationStyle.chipLabelSpacing
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: chip.leading !== null
                sourceComponent: chip.leading
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.chipFont * Tokens.textScale
                color: chip.selected && chip.textColor === Tokens.secondaryInk ? Tokens.ink : chip.textColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.count.length > 0
                text: chip.count
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.chipFont * Tokens.textScale
                color: chip.countColor
            }
        }
    }
}
