import QtQuick
import QiroDesign
import Qiro

// One entry of the account panel: its glyph, its title and, on the right, a
// detail or its shortcut. Hover and the keyboard highlight share one fill; a
// click chooses the entry.
Item {
    id: row

    property string name
    property string title
    property string symbol
    property string trailing
    property string shortcut
    readonly property bool highlighted: AppModel.accountMenu.accountMenuHighlight === name
    readonly property real scale: Tokens.textScale

    objectName: "accountMenuRow_" + name
    implicitHeight: content.implicitHeight + 2 * AccountStyle.rowPadV
    Accessible.role: Accessible.MenuItem
    Accessible.name: title
    Accessible.description: shortcut.length > 0 ? "Shortcut " + shortcut : ""
    Accessible.selected: highlighted
    Accessible.onPressAction: AppModel.accountMenu.chooseAccountMenuItem(name)

    Rectangle {
        anchors.fill: parent
        radius: AccountStyle.rowRadius
        color: row.highlighted ? Tokens.alpha(Tokens.accent, Tokens.dark ? AccountStyle.highlightDark
                                                                          : AccountStyle.highlightLight)
                               : "transparent"
    }

    Row {
        id: content
        x: AccountStyle.rowPadH
        width: parent.width - 2 * AccountStyle.rowPadH
        anchors.verticalCenter: parent.verticalCenter
        spacing: AccountStyle.rowSpacing

        Item {
            width: AccountStyle.symbolBox * row.scale
            height: titleText.implicitHeight
            Glyph {
                anchors.centerIn: parent
                visible: row.symbol.length > 0
                name: row.symbol
                size: AccountStyle.rowSize * row.scale
                color: Tokens.secondaryInk
            }
        }
        Text {
            id: titleText
            width: content.width - AccountStyle.symbolBox * row.scale - 2 * content.spacing - trailingText.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AccountStyle.rowSize * row.scale
            color: Tokens.ink
        }
        Text {
            id: trailingText
            anchors.verticalCenter: titleText.verticalCenter
            width: row.trailing.length > 0 ? Math.max(implicitWidth, AccountStyle.trailingMin * row.scale) : 0
            visible: row.trailing.length > 0
            horizontalAlignment: Text.AlignRight
            text: row.trailing
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.detailSize * row.scale
            color: Tokens.secondaryInk
            Accessible.ignored: true
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: AppModel.accountMenu.hoverAccountMenuItem(row.name, containsMouse)
        onClicked: AppModel.accountMenu.chooseAccountMenuItem(row.name)
    }
}
