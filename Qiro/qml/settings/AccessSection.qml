import QtQuick
import QiroDesign
import Qiro

// Access: everything Kiv can reach, in one place, read-only. One row per
// active project (the Inbox always), then what the connected route can do
// and what it costs.
Column {
    id: section

    readonly property var projects: { AppModel.rowInputs.rowRevision; return AppModel.settingsPage.accessProjects() }
    readonly property var footer: {
        AppModel.routerConnection.hasRouterKey
        AppModel.preferences.localModelName
        return AppModel.settingsPage.accessFooterLines()
    }

    objectName: "accessSection"
    spacing: AccountStyle.buttonSpacing

    Column {
        spacing: AccountStyle.chipTop
        Text {
            text: "Access"
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.settingsBodySize
            color: Tokens.ink
        }
        Text {
            width: section.width
            text: "Everything Kiv can reach, in one place. Kiv can't change it."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
    }
    Repeater {
        model: section.projects
        delegate: Item {
            required property var modelData
            objectName: "accessProject_" + modelData.id
            width: section.width
            height: names.implicitHeight
            Rectangle {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                width: AccountStyle.projectDot
                height: width
                radius: width / 2
                color: Tokens.forProject(modelData.color)
            }
            Column {
                id: names
                anchors.left: dot.right
                anchors.leftMargin: AccountStyle.rowSpacing
                anchors.right: always.left
                anchors.rightMargin: AccountStyle.rowSpacing
                spacing: Tokens.hairlineWidth
                Text {
                    width: parent.width
                    text: modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AccountStyle.settingsBodySize
                    color: Tokens.ink
                }
                Text {
                    text: "Connections: none yet"
                    textFormat: Text.PlainText
                    font.pixelSize: AccountStyle.settingsCaptionSize
                    color: Tokens.secondaryInk
                }
            }
            Text {
                id: always
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Always ask"
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.settingsBodySize
                color: Tokens.secondaryInk
            }
        }
    }
    Column {
        objectName: "accessFooter"
        width: section.width
        spacing: AccountStyle.accessRowSpacing
        Repeater {
            model: section.footer
            delegate: Text {
                required property string modelData
                width: section.width
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AccountStyle.settingsCaptionSize
                color: Tokens.secondaryInk
            }
        }
    }
}
