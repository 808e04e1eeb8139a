import QtQuick
import QiroDesign
import Qiro

// The task's subtasks: "Subtasks" with the done count, one row per subtask
// (completion ring, title, day) and the add field last. Return in the add
// field adds one "Add subtask" step through the store's quick add, empties
// the field and keeps the focus.
Column {
    id: list

    property TaskDetailModel model
    property string taskID
    readonly property alias addField: addField

    function focusAddField() { addField.forceActiveFocus() }

    visible: model.addingSubtask || model.subtasks.length > 0

    Text {
        objectName: "subtaskHeader"
        bottomPadding: DetailStyle.sectionHeaderBottom
        text: list.model.subtaskHeader
        textFormat: Text.PlainText
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        font.weight: Font.DemiBold
    }

    Repeater {
        model: list.model.subtasks
        delegate: Item {
            id: row
            required property var modelData
            objectName: "subtaskRow_" + modelData.id
            width: list.width
            height: rowContent.implicitHeight + 2 * DetailStyle.rowVertical
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.title

            Row {
                id: rowContent
                y: DetailStyle.rowVertical
                width: parent.width
                spacing: DetailStyle.rowSpacing
                CompletionRing {
                    anchors.verticalCenter: parent.verticalCenter
                    priority: row.modelData.priority
                    done: row.modelData.done
                    size: DetailStyle.subtaskRing
                    scale: DetailStyle.subtaskRingScale
                    onActivated: AppModel.completeTask(row.modelData.id)
                }
                Text {
                    objectName: "subtaskTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - DetailStyle.rowRingBox - due.width - 2 * parent.spacing
                    text: row.modelData.title
                    textFormat: Text.StyledText
                    elide: Text.ElideRight
                    color: row.modelData.done ? Tokens.secondaryInk : Tokens.ink
                    font.strikeout: row.modelData.done
                    font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
                    onLinkActivated: (link) => AppModel.openLink(link)
                }
                Text {
                    id: due
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.dueText
                    textFormat: Text.PlainText
                    color: Tokens.secondaryInk
                    font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: AppModel.openTaskInPane(row.modelData.id)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => {
                    rowMenu.active = true
                    rowMenu.item.openAt(point.position.x, point.position.y)
                }
            }
            // Made on the first right click: a menu per row would cost more
            // than the rows themselves.
            Loader {
                id: rowMenu
                active: false
                sourceComponent: TaskRowMenu {
                    taskID: row.modelData.id
                }
            }
        }
    }

    Row {
        y: DetailStyle.rowVertical
        topPadding: DetailStyle.rowVertical
        bottomPadding: DetailStyle.rowVertical
        spacing: DetailStyle.rowSpacing
        width: list.width
        Item {
            width: DetailStyle.plusBox
            height: addField.height
            Glyph {
                anchors.centerIn: parent
                name: "plus"
                size: DetailStyle.plusGlyph * Tokens.textScale
                color: Tokens.accent
            }
        }
        TextInput {
            id: addField
            objectName: "addSubtaskField"
            readonly property string placeholder: "Add subtask"
            width: list.width - DetailStyle.plusBox - parent.spacing
            text: list.model.newSubtask
            color: Tokens.ink
            selectByMouse: true
            activeFocusOnTab: true
            font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
            Accessible.role: Accessible.EditableText
            Accessible.name: "Add subtask"
            onTextEdited: list.model.newSubtask = text
            onAccepted: list.model.submitNewSubtask()
            Connections {
                target: list.model
                function onNewSubtaskChanged() {
                    if (addField.text !== list.model.newSubtask)
                        addField.text = list.model.newSubtask
                }
            }
            Text {
                visible: addField.length === 0
                text: addField.placeholder
                color: Tokens.faintInk
                font: addField.font
            }
        }
    }
}
