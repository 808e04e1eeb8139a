import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QiroDesign

// One row of the sidebar: glyph, title and an optional count. The sidebar
// decides what a click means and which row is selected.
AbstractButton {
    id: row

    required property string title
    required property string glyph
    property string count
    property bool selected: false

    leftPadding: Tokens.sidebarInset
    rightPadding: Tokens.sidebarInset
    topPadding: Tokens.rowInsetV
    bottomPadding: Tokens.rowInsetV
    focusPolicy: Qt.TabFocus
    hoverEnabled: false

    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: RowLayout {
        spacing: Tokens.spacingLabel

        Glyph {
            name: row.glyph
            color: row.selected ? Tokens.sidebarIconSelected : Tokens.sidebarIcon
            Layout.preferredWidth: Tokens.glyphSize
            Layout.preferredHeight: Tokens.glyphSize
        }

        Text {
            text: row.title
            color: Tokens.textPrimary
            font.pixelSize: Tokens.fontSizeRow
            font.weight: row.selected ? Font.DemiBold : Font.Normal
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }

        // Reserves the count column even when there is no count, so titles line up.
        Text {
            text: row.count
            color: row.selected ? Tokens.accent : Tokens.textSecondary
            font.pixelSize: Tokens.fontSizeSmall
            horizontalAlignment: Text.AlignRight
            Layout.minimumWidth: Tokens.countWidth
        }
    }

    background: Rectangle {
        radius: Tokens.radiusRow
        color: row.down ? Tokens.sidebarRowBgPressed
                        : row.selected ? Tokens.sidebarRowBgSelected : "transparent"
        border.width: row.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.focusRing
    }
}
