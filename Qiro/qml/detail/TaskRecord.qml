import QtQuick
import QiroDesign
import Qiro

// The record of the task: "Record" (only with comments or conversation
// content), one entry per comment, "Kiv is reading…" while the task's chat
// reads, then the task conversation (a slot of the task chat issue).
Column {
    id: record

    property TaskDetailModel model
    property string taskID
    property real indent
    property Component avatar: null
    property Component conversation: null
    property Component answerReceipt: null
    property Component usedReceipt: null
    property Component learnedLine: null
    property Component proposalCard: null

    spacing: DetailStyle.recordSpacing

    Text {
        objectName: "recordHeading"
        visible: record.model.recordHeadingShown
        x: record.indent
        text: "Record"
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        font.weight: Font.DemiBold
    }
    Repeater {
        model: record.model.comments
        delegate: RecordEntry {
            required property var modelData
            width: record.width
            entry: modelData
            taskID: record.taskID
            avatar: record.avatar
            indent: record.indent
            answerReceipt: record.answerReceipt
            usedReceipt: record.usedReceipt
            learnedLine: record.learnedLine
            proposalCard: record.proposalCard
        }
    }
    Text {
        objectName: "kivReading"
        visible: record.model.reading
        x: record.indent
        text: "Kiv is reading…"
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.readingFontSize * Tokens.textScale
    }
    Loader {
        x: record.indent
        width: record.width - record.indent
        active: record.conversation !== null
        sourceComponent: record.conversation
        onLoaded: item.taskID = Qt.binding(() => record.taskID)
    }
}
