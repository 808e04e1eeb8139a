import QtQuick
import QtQuick.Templates as T
import QiroDesign

// One segment of the panel's segmented controls (Who, Layout).
T.AbstractButton {
    id: segment

    property bool selected: false
    property real segmentHeight: NavigationStyle.segmentHeight
    property string count
    property bool robot: false

    implicitHeight: segmentHeight
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: NavigationStyle.chipRadius
        color: segment.selected ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity)
                                : segment.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity / 2)
                                               : "transparent"
        border.width: segment.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: NavigationStyle.chipLabelSpacing
            Item {
                visible: segment.robot
                width: NavigationStyle.robotFrame
                height: NavigationStyle.robotFrame
                anchors.verticalCenter: parent.verticalCenter
                RobotGlyph {
                    anchors.centerIn: parent
                    width: NavigationStyle.robotFrame
                    height: NavigationStyle.robotFrame
                    face: RobotGlyph.Working
                    priority: 4
                    size: NavigationStyle.robotSize
                    dotGround: Tokens.deepBackground
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: segment.text
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.chipFont * Tokens.textScale
                color: segment.selected ? Tokens.ink : Tokens.secondaryInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: segment.count.length > 0
                text: segment.count
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.chipFont * Tokens.textScale
                color: Tokens.accent
            }
        }
    }
}
