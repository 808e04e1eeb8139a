import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// A fixed destination or a saved filter: icon (the cairn mark when `symbol` is
// empty), title and count. The sidebar decides what a click means.
T.AbstractButton {
    id: row

    property string title
    property string symbol
    property string count
    property bool selected: false
    // The count is drawn in the accent colour (saved filters' needs-you counts).
    property bool attention: false

    implicitWidth: label.implicitWidth + 2 * NavigationStyle.rowPadH
    implicitHeight: label.implicitHeight + 2 * NavigationStyle.rowPadV
    focusPolicy: Qt.TabFocus
    hoverEnabled: false

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: NavigationStyle.rowRadius
        color: row.selected ? Tokens.alpha(Tokens.accent, NavigationStyle.selectedOpacity)
                            : row.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity / 2) : "transparent"
        border.width: row.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            x: NavigationStyle.rowPadH
            width: parent.width - 2 * NavigationStyle.rowPadH
            anchors.verticalCenter: parent.verticalCenter
            spacing: NavigationStyle.rowSpacing

            // Only the mark the row shows is made: the cairn or the symbol.
            Item {
                id: iconCell
                width: NavigationStyle.iconCell
                height: NavigationStyle.iconCell
                anchors.verticalCenter: parent.verticalCenter
                PartOnUse {
                    host: iconCell
                    active: true
                    sourceComponent: row.symbol.length === 0 ? cairn : symbolGlyph
                }
                Component {
                    id: cairn
                    CairnMark { anchors.fill: parent }
                }
                Component {
                    id: symbolGlyph
                    Glyph {
                        anchors.centerIn: parent
                        name: row.symbol
                        size: NavigationStyle.iconSize
                        color: row.selected ? Tokens.accent : Tokens.secondaryInk
                    }
                }
            }
            Text {
                objectName: "sidebarRowTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: label.width - NavigationStyle.iconCell - count.width - 2 * label.spacing
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: NavigationStyle.rowFont * Tokens.textScale
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                color: Tokens.ink
            }
            SidebarCount {
                id: count
                anchors.verticalCenter: parent.verticalCenter
                text: row.count
                selected: row.selected || row.attention
            }
        }
    }
}
