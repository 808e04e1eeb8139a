import QtQuick
import QiroDesign
import Qiro

// The subtasks Kiv suggested at the end of a hand-off, accepted or declined
// all together.
Column {
    id: block

    property TaskDetailModel model
    property string taskID
    readonly property int count: model.suggestions.length

    visible: count > 0

    Text {
        bottomPadding: DetailStyle.sectionHeaderBottom
        text: "Suggested by Kiv"
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        font.weight: Font.DemiBold
    }
    Repeater {
        model: block.model.suggestions
        delegate: Item {
            required property string modelData
            width: block.width
            height: suggestion.implicitHeight + 2 * DetailStyle.rowVertical
            Accessible.role: Accessible.StaticText
            Accessible.name: "Suggested: " + modelData
            Row {
                id: suggestion
                y: DetailStyle.rowVertical
                spacing: DetailStyle.suggestionSpacing
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: DetailStyle.suggestionBox
                    height: DetailStyle.suggestionBox
                    radius: DetailStyle.suggestionRadius
                    color: "transparent"
                    border.width: Tokens.hairlineWidth
                    border.color: Tokens.faintInk
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    textFormat: Text.PlainText
                    color: Tokens.secondaryInk
                    font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
        }
    }
    // Made only while there are suggestions: every detail has this block.
    Loader {
        active: block.count > 0
        sourceComponent: Row {
            topPadding: DetailStyle.suggestionActionsTop
            spacing: DetailStyle.chipSpacingWide
            AnswerChip {
                objectName: "acceptSuggestions"
                kind: "recommended"
                title: "Add " + Counted.text(block.count, "subtask", "subtasks")
                onTriggered: AppModel.taskDetail.acceptSuggestedSubtasks(block.taskID)
            }
            AnswerChip {
                objectName: "declineSuggestions"
                title: "Not yet"
                onTriggered: AppModel.taskDetail.declineSuggestedSubtasks(block.taskID)
            }
        }
    }
}
