import QtQuick
import QiroDesign
import Qiro

// Under one answer of the record: what Kiv read and used for the run. Closed,
// one muted line ("Used the description, Home brief and About me"); open, the
// read time and route, each layer with the words Kiv reads now (and whether
// they changed since), how much of a long layer went, the web searches and a
// finished direct run's spend. Without a receipt it may show the task's reads
// line instead, or nothing. Starts closed each time it is made.
Column {
    id: used

    property string taskID
    property string commentID
    // Extra words of the run (Markdown), shown first when open.
    property string details
    property bool includesRunDetails: false
    property bool open: false

    readonly property real fontSize: TaskChatStyle.usedFontSize * Tokens.textScale
    // Whether there is anything to show (the disclosure or the reads line).
    readonly property bool shows: receipt.mode !== ""

    objectName: "usedReceipt"
    visible: shows
    topPadding: receipt.mode === "disclosure" ? TaskChatStyle.usedTop : 0
    spacing: TaskChatStyle.usedSpacing

    UsedReceiptModel {
        id: receipt
        store: AppModel.store
        rows: AppModel.rowInputs
        handoffs: AppModel.handoffs
        sidePane: AppModel.sidePane
        taskID: used.taskID
        commentID: used.commentID
        details: used.details
        includesRunDetails: used.includesRunDetails
    }

    RecordButton {
        objectName: "usedReceiptButton"
        visible: receipt.mode === "disclosure"
        title: receipt.title
        expanded: used.open
        muted: true
        onActivated: used.open = !used.open
    }

    Loader {
        objectName: "usedReadsLine"
        width: used.width
        active: receipt.mode === "reads"
        visible: active
        sourceComponent: KivReadsLine { taskID: used.taskID }
    }

    Item {
        objectName: "usedReceiptContent"
        visible: receipt.mode === "disclosure" && used.open
        width: used.width
        implicitHeight: visible ? content.implicitHeight : 0

        Rectangle {
            width: TaskChatStyle.usedRuleWidth
            height: parent.height
            color: Tokens.hairline
        }

        Column {
            id: content
            x: TaskChatStyle.usedIndent
            width: parent.width - x
            spacing: TaskChatStyle.usedContentSpacing

            TextEdit {
                objectName: "usedDetails"
                visible: receipt.detailsText !== ""
                width: parent.width
                text: receipt.detailsText
                textFormat: TextEdit.RichText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Tokens.ink
                selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                selectedTextColor: Tokens.ink
                font.pixelSize: TaskChatStyle.usedDetailsFontSize * Tokens.textScale
                onLinkActivated: (link) => AppModel.taskActions.openLink(link)
            }
            Text {
                objectName: "usedSpendLine"
                visible: text !== ""
                width: parent.width
                text: receipt.spendLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.secondaryInk
                font.pixelSize: used.fontSize
            }
            Text {
                objectName: "usedReadLine"
                visible: text !== ""
                width: parent.width
                text: receipt.readLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.secondaryInk
                font.pixelSize: used.fontSize
            }
            Repeater {
                model: receipt.layers
                delegate: Column {
                    id: layer
                    required property var modelData
                    objectName: "usedLayer_" + modelData.kind
                    width: content.width
                    spacing: TaskChatStyle.usedLayerSpacing

                    Text {
                        objectName: "usedLayerTitle"
                        width: parent.width
                        text: layer.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.ink
                        font.weight: Font.DemiBold
                        font.pixelSize: used.fontSize
                    }
                    Text {
                        objectName: "usedCurrentWords"
                        visible: layer.modelData.current && layer.modelData.changed
                        text: "Current words:"
                        color: Tokens.secondaryInk
                        font.pixelSize: used.fontSize
                    }
                    TextEdit {
                        objectName: "usedLayerText"
                        visible: layer.modelData.current
                        width: parent.width
                        text: layer.modelData.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: Tokens.strongInk
                        selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                        selectedTextColor: Tokens.ink
                        font.pixelSize: used.fontSize
                    }
                    RecordButton {
                        objectName: "usedOpen_" + layer.modelData.kind
                        visible: layer.modelData.canOpen
                        title: layer.modelData.openTitle
                        textSize: TaskChatStyle.usedFontSize
                        onActivated: receipt.openLayer(layer.modelData.kind)
                    }
                    Text {
                        objectName: "usedReadFirst"
                        visible: text !== ""
                        width: parent.width
                        text: layer.modelData.readFirst
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.secondaryInk
                        font.pixelSize: used.fontSize
                    }
                    Text {
                        objectName: "usedChangedNote"
                        visible: layer.modelData.changed
                        width: parent.width
                        text: "Changed since. Kiv reads the new words next time."
                        wrapMode: Text.Wrap
                        color: Tokens.secondaryInk
                        font.pixelSize: used.fontSize
                    }
                }
            }
            Text {
                objectName: "usedSearchLine"
                visible: text !== ""
                width: parent.width
                text: receipt.searchLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.ink
                font.pixelSize: used.fontSize
            }
        }
    }
}
