import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign

// A project's line: indented by depth, a disclosure chevron when it has
// sub-projects, its colour dot, name and task count. The chevron runs
// `toggled`, the rest of the row `activated`.
Item {
    id: row

    property string name
    property string colorName: "slate"
    property string countText
    property bool selected: false
    property int depth: 0
    property bool hasChildren: false
    property bool collapsed: false
    readonly property alias nameButton: nameButton

    signal toggled()
    signal activated()

    implicitHeight: nameButton.implicitHeight
    implicitWidth: depth * NavigationStyle.indentStep + NavigationStyle.disclosureWidth + nameButton.implicitWidth

    Rectangle {
        objectName: "projectRowGround"
        anchors.fill: parent
        radius: NavigationStyle.rowRadius
        color: row.selected ? Tokens.alpha(Tokens.accent, NavigationStyle.selectedOpacity)
                            : nameButton.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity / 2)
                                              : "transparent"
        border.width: nameButton.visualFocus || disclosure.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    T.AbstractButton {
        id: disclosure
        objectName: "projectDisclosure"
        x: row.depth * NavigationStyle.indentStep
        width: NavigationStyle.disclosureWidth
        height: NavigationStyle.disclosureHeight
        anchors.verticalCenter: parent.verticalCenter
        visible: row.hasChildren
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: (row.collapsed ? "Expand " : "Collapse ") + row.name
        contentItem: Item {
            Glyph {
                anchors.centerIn: parent
                name: row.collapsed ? "chevron.right" : "chevron.down"
                size: NavigationStyle.disclosureGlyph
                color: Tokens.secondaryInk
            }
        }
        onClicked: row.toggled()
    }

    T.AbstractButton {
        id: nameButton
        objectName: "projectNameButton"
        x: disclosure.x + NavigationStyle.disclosureWidth
        width: row.width - x
        implicitWidth: label.implicitWidth + NavigationStyle.rowPadH
        implicitHeight: label.implicitHeight + 2 * NavigationStyle.rowPadV
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: row.name
        Accessible.checkable: true
        Accessible.checked: row.selected
        onClicked: row.activated()

        // A name cut short shows whole beside the row, never over the next one.
        KivToolTip {
            objectName: "projectNameTip"
            text: row.name
            visible: nameButton.hovered && nameText.truncated
            delay: 900
            beside: true
        }

        contentItem: Item {
            Row {
                id: label
                width: parent.width - NavigationStyle.rowPadH
                anchors.verticalCenter: parent.verticalCenter
                spacing: NavigationStyle.projectSpacing

                // The dot sits in the destinations' icon column and the name
                // starts where their titles start.
                Item {
                    id: dotCell
                    width: NavigationStyle.rowPadH + NavigationStyle.iconCell + NavigationStyle.rowSpacing
                           - NavigationStyle.disclosureWidth - label.spacing
                    height: NavigationStyle.projectDot
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        objectName: "projectDot"
                        x: NavigationStyle.rowPadH + (NavigationStyle.iconCell - width) / 2 - NavigationStyle.disclosureWidth
                        width: NavigationStyle.projectDot
                        height: NavigationStyle.projectDot
                        radius: width / 2
                        color: Tokens.forProject(row.colorName)
                        Accessible.ignored: true
                    }
                }
                // A name too long for the row keeps its start and ends in an
                // ellipsis; the tooltip shows it whole.
                Item {
                    id: nameCell
                    readonly property real room: Math.max(0, label.width - dotCell.width - count.width
                                                             - 3 * label.spacing - NavigationStyle.nameGap)
                    anchors.verticalCenter: parent.verticalCenter
                    width: room
                    height: nameText.implicitHeight

                    Text {
                        id: nameText
                        objectName: "projectRowName"
                        width: nameCell.room
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: NavigationStyle.rowFont * Tokens.textScale
                        font.weight: row.selected ? Font.DemiBold : Font.Normal
                        color: Tokens.ink
                    }
                }
                Item { width: NavigationStyle.nameGap; height: 1 }
                SidebarCount {
                    id: count
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.countText
                }
            }
        }
    }
}
