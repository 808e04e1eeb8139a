import QtQuick
import QiroDesign
import Qiro

// A chip of the account panel (Access, About me, Briefs).
Rectangle {
    id: chip

    property string name
    property string title
    readonly property bool highlighted: AppModel.accountMenu.accountMenuHighlight === name

    objectName: "accountMenuChip_" + name
    implicitWidth: label.implicitWidth + 2 * AccountStyle.chipPadH
    implicitHeight: label.implicitHeight + 2 * AccountStyle.chipPadV
    radius: AccountStyle.rowRadius
    color: highlighted ? Tokens.alpha(Tokens.accent, Tokens.dark ? AccountStyle.highlightDark
                                                                  : AccountStyle.highlightLight)
                       : "transparent"
    border.width: Tokens.hairlineWidth
    border.color: highlighted ? Tokens.alpha(Tokens.accent, AccountStyle.chipOutlineOpacity) : Tokens.hairline
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: highlighted
    Accessible.onPressAction: AppModel.accountMenu.chooseAccountMenuItem(name)

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.title
        textFormat: Text.PlainText
        font.pixelSize: AccountStyle.detailSize * Tokens.textScale
        color: Tokens.ink
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: AppModel.accountMenu.hoverAccountMenuItem(chip.name, containsMouse)
        onClicked: AppModel.accountMenu.chooseAccountMenuItem(chip.name)
    }
}
