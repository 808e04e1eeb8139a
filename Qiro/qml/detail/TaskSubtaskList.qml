import QtQuick
import QiroDesign
import Qiro

// The task's subtasks: "Subtasks" with the done count, one row per subtask
// (completion ring, title, day) and the add field last. Return in the add
// field adds one "Add subtask" step through the store's quick add, empties
// the field and keeps the focus.
//
// Rows are one line, all the same height, so only those inside `view` (the
// flickable the list scrolls in) are made: a list view as tall as the part
// in view moves along with it.
Column {
    id: list

    property TaskDetailModel model
    property string taskID
    property Flickable view: null
    readonly property alias addField: addField
    readonly property real rowHeight: Math.max(DetailStyle.rowRingBox, titleProbe.implicitHeight, dueProbe.implicitHeight)
                                      + 2 * DetailStyle.rowVertical
    // The part of the list in view, in its own coordinates.
    readonly property real shownTop: {
        if (!view)
            return -Infinity
        view.contentY; view.originY; view.contentHeight; view.height; y
        return mapFromItem(view, 0, 0).y
    }
    readonly property real shownBottom: view ? shownTop + view.height : Infinity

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

    // Size a row: the ring's box and a line of each text.
    Text {
        id: titleProbe
        visible: false
        text: "Mg"
        font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
    }
    Text {
        id: dueProbe
        visible: false
        text: "Mg"
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
    }

    Item {
        id: rows
        width: list.width
        height: list.model.subtasks.length * list.rowHeight
        // The rows in view, a row more each way.
        readonly property real shownFrom: Math.max(0, Math.min(height, list.shownTop - y - list.rowHeight))
        readonly property real shownTo: Math.max(shownFrom, Math.min(height, list.shownBottom - y + list.rowHeight))

        // The list follows the range once it has settled for the frame, and
        // never covers more than the old or the new range on the way: a
        // shrinking list is cut first, a growing one moved first.
        SettledRange {
            id: shown
            from: rows.shownFrom
            to: rows.shownTo
            onSettled: {
                const height = settledTo - settledFrom
                if (height < rowsView.height) {
                    rowsView.height = height
                    rowsView.contentY = settledFrom
                } else {
                    rowsView.contentY = settledFrom
                    rowsView.height = height
                }
                rowsView.y = settledFrom
            }
        }

        ListView {
            id: rowsView
            y: 0
            height: 0
            width: rows.width
            interactive: false
            cacheBuffer: 0
            currentIndex: -1
            keyNavigationEnabled: false
            model: list.model.subtasks
            // Row i sits at i rows down, whatever part is made.
            onContentYChanged: if (contentY !== shown.settledFrom) contentY = shown.settledFrom
            delegate: Item {
                id: row
                required property var modelData
                objectName: "subtaskRow_" + modelData.id
                width: list.width
                height: list.rowHeight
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
                        onActivated: AppModel.completion.completeTask(row.modelData.id)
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
                        onLinkActivated: (link) => AppModel.taskActions.openLink(link)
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
                    onTapped: AppModel.sidePane.openTaskInPane(row.modelData.id)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (point) => {
                        rowMenu.active = true
                        // A menu file that does not load leaves no menu (the Loader warns).
                        if (rowMenu.item)
                            rowMenu.item.openAt(point.position.x, point.position.y)
                    }
                }
                // Loaded and made on the first right click, as a row's menu is:
                // a menu per row would cost more than the rows themselves.
                Loader {
                    id: rowMenu
                    active: false
                    Component.onCompleted: setSource("../rows/TaskRowMenu.qml", {
                        taskID: Qt.binding(() => row.modelData.id)
                    })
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
            // As long a line as any title typed or pasted elsewhere.
            maximumLength: 2000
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
