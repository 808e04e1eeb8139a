import QtQuick
import QiroDesign
import Qiro

// The local step: the models Ollama listed, in its order, the chosen one
// highlighted; "Use <name>" and "Back".
Column {
    id: view

    objectName: "startLocalView"

    required property StartFlow flow
    readonly property var models: flow.localModels
    readonly property bool chosen: flow.localChoice >= 0 && flow.localChoice < models.length

    spacing: StartStyle.stepSpacing

    Text {
        text: "Pick a local model"
        textFormat: Text.PlainText
        color: Tokens.ink
        font.pixelSize: StartStyle.titleSize
        font.bold: true
    }
    Text {
        width: view.width
        text: "Ollama is running. Nothing leaves this computer, but the work is slower and simpler."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }

    Column {
        width: view.width
        Repeater {
            model: view.models
            Rectangle {
                id: modelRow
                required property var modelData
                required property int index
                readonly property bool isChoice: index === view.flow.localChoice
                objectName: "startModelRow"
                width: view.width
                height: Math.max(name.implicitHeight, size.implicitHeight) + 2 * StartStyle.modelRowInset
                color: isChoice ? Tokens.surface : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name
                Accessible.selected: isChoice

                Text {
                    id: name
                    x: StartStyle.modelRowInset
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth,
                                    parent.width - 2 * StartStyle.modelRowInset - StartStyle.modelGapMin - size.implicitWidth)
                    text: modelRow.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: Tokens.ink
                    font.pixelSize: StartStyle.fieldSize
                }
                Text {
                    id: size
                    anchors.right: parent.right
                    anchors.rightMargin: StartStyle.modelRowInset
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelRow.modelData.size
                    textFormat: Text.PlainText
                    color: Tokens.secondaryInk
                    font.pixelSize: StartStyle.lineSize
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Tokens.hairlineWidth
                    color: Tokens.hairline
                }
                TapHandler { onTapped: view.flow.localChoice = modelRow.index }
            }
        }
    }

    Row {
        spacing: StartStyle.chipSpacing
        AnswerChip {
            objectName: "startUseModel"
            visible: view.chosen
            title: view.chosen ? "Use " + view.models[view.flow.localChoice].shortName : ""
            kind: "primary"
            onTriggered: AppModel.onboarding.useStartLocalModel(view.models[view.flow.localChoice].name)
        }
        AnswerChip {
            objectName: "startLocalBack"
            title: "Back"
            onTriggered: view.flow.back()
        }
    }
}
