import QtQuick
import QiroDesign
import Qiro

// What Kiv may do from a brief: its connections, how much it does without
// asking, what the connected route can do, and what limits its spending.
// Follows the connection as it changes.
Column {
    id: access

    readonly property real scale: Tokens.textScale
    readonly property var groups: {
        AppModel.routerConnection.hasRouterKey
        AppModel.preferences.localModelName
        return AppModel.briefs.briefAccessGroups()
    }

    objectName: "briefAccess"
    topPadding: AccountStyle.accessPadV
    bottomPadding: AccountStyle.accessPadV
    spacing: AccountStyle.accessGroupSpacing

    Repeater {
        model: access.groups
        delegate: Column {
            required property var modelData
            x: AccountStyle.accessPadH
            width: access.width - 2 * AccountStyle.accessPadH
            spacing: AccountStyle.accessRowSpacing
            Text {
                text: modelData.header
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.rowSize * access.scale
                font.weight: Font.DemiBold
                color: Tokens.secondaryInk
            }
            Repeater {
                model: modelData.rows
                delegate: Text {
                    required property var modelData
                    width: parent.width
                    topPadding: modelData.spaced ? AccountStyle.chipTop : 0
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AccountStyle.rowSize * access.scale
                    color: modelData.secondary ? Tokens.secondaryInk : Tokens.ink
                }
            }
        }
    }
}
