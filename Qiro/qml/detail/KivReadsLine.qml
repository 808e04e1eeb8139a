import QtQuick
import QiroDesign
import Qiro

// What Kiv reads about the task: "Reads Description and Home brief and About
// me", a disclosure over the layers themselves (name, the exact text sent, a
// note when it is cut, Open for About me and the brief). Worked out again
// after every store change; starts closed each time it is made.
Column {
    id: line

    property string taskID
    property bool open: false

    objectName: "kivReadsLine"
    spacing: TaskChatStyle.readsSpacing

    TaskContextModel {
        id: context
        store: AppModel.store
        rows: AppModel.rowInputs
        handoffs: AppModel.handoffs
        sidePane: AppModel.sidePane
        taskID: line.taskID
    }

    RecordButton {
        objectName: "readsLineButton"
        title: context.summary
        expanded: line.open
        muted: true
        onActivated: line.open = !line.open
    }

    Item {
        visible: line.open
        width: line.width
        implicitHeight: visible ? layers.implicitHeight : 0

        Rectangle {
            width: TaskChatStyle.readsBarWidth
            height: parent.height
            color: Tokens.hairline
        }

        Column {
            id: layers
            objectName: "readsLayers"
            x: TaskChatStyle.readsIndent
            width: parent.width - x
            spacing: TaskChatStyle.readsLayerSpacing

            Repeater {
                model: context.layers
                delegate: Column {
                    required property var modelData
                    objectName: "readsLayer_" + modelData.kind
                    width: layers.width
                    spacing: TaskChatStyle.readsRowSpacing

                    Item {
                        width: parent.width
                        implicitHeight: Math.max(nameText.implicitHeight, openButton.visible ? openButton.implicitHeight : 0)
                        Text {
                            id: nameText
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - (openButton.visible ? openButton.width + TaskChatStyle.readsSpacing : 0))
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.secondaryInk
                            font.weight: Font.DemiBold
                            font.pixelSize: TaskChatStyle.readsFontSize * Tokens.textScale
                        }
                        RecordButton {
                            id: openButton
                            objectName: "openLayer_" + modelData.kind
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.canOpen
                            title: "Open"
                            Accessible.name: "Open " + modelData.name
                            onActivated: context.openLayer(modelData.kind)
                        }
                    }
                    TextEdit {
                        objectName: "layerText"
                        width: parent.width
                        text: modelData.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: Tokens.strongInk
                        selectionColor: Tokens.accent
                        font.pixelSize: TaskChatStyle.readsFontSize * Tokens.textScale
                    }
                    Text {
                        objectName: "layerNote"
                        visible: modelData.note !== ""
                        width: parent.width
                        text: modelData.note
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.secondaryInk
                        font.pixelSize: TaskChatStyle.readsFontSize * Tokens.textScale
                    }
                }
            }

            Text {
                width: parent.width
                text: "This task's description wins where they differ."
                wrapMode: Text.Wrap
                color: Tokens.secondaryInk
                font.pixelSize: TaskChatStyle.readsFontSize * Tokens.textScale
            }
        }
    }
}
