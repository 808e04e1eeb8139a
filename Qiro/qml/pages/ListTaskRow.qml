import QtQuick
import QiroDesign
import Qiro

// The list pages' own row until they host the full TaskRow: the completion
// box, the title (and the project name on pages that show it), the selection tint from the row's mark and the
// multi-selection, keyboard focus. A click selects, Ctrl+click toggles the
// row in the multi-selection, Shift+click selects the range; a double click
// or Return opens the task. The list keys find rows by objectName "taskRow"
// and their `taskID`.
FocusScope {
    id: row

    objectName: "taskRow"
    required property string taskID
    property string title
    property bool showProject: false
    property string projectName
    property bool completed: false
    property RowMark rowMark: null
    // The list holding the row and the row's index there, to scroll it into view.
    property var listView: null
    property int rowIndex: -1

    property bool multiSelected: AppModel.isSelected(taskID)
    readonly property bool current: rowMark ? rowMark.current : false
    readonly property bool pending: pendingWatch.pending

    function revealInList() {
        if (listView && rowIndex >= 0)
            listView.positionViewAtIndex(rowIndex, ListView.Contain)
    }

    implicitHeight: ListStyle.rowHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: title

    onTaskIDChanged: multiSelected = AppModel.isSelected(taskID)

    Connections {
        target: AppModel
        function onSelectedTasksChanged() { row.multiSelected = AppModel.isSelected(row.taskID) }
    }

    QtObject {
        id: pendingWatch
        property bool pending: AppModel.isPendingCompletion(row.taskID)
    }

    Connections {
        target: AppModel
        function onPendingCompletionsChanged() { pendingWatch.pending = AppModel.isPendingCompletion(row.taskID) }
    }

    Rectangle {
        objectName: "taskRowBackground"
        anchors.fill: parent
        radius: Tokens.radiusRow
        color: row.current || row.multiSelected ? Tokens.selectionTint : "transparent"
        border.width: row.activeFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.focusRing
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: (mouse) => {
            row.forceActiveFocus(Qt.MouseFocusReason)
            if (mouse.modifiers & Qt.ControlModifier)
                AppModel.toggleSelection(row.taskID)
            else
                AppModel.selectRange(row.taskID, (mouse.modifiers & Qt.ShiftModifier) !== 0)
        }
        onDoubleClicked: AppModel.openTaskInPane(row.taskID)
    }

    CompletionRing {
        id: box
        objectName: "taskRowBox"
        anchors.left: parent.left
        anchors.leftMargin: ListStyle.rowLeading
        anchors.verticalCenter: parent.verticalCenter
        size: ListStyle.rowBox
        done: row.completed || row.pending
        onActivated: AppModel.completeTask(row.taskID)
    }

    Text {
        id: titleText
        objectName: "taskRowTitle"
        anchors.left: box.right
        anchors.leftMargin: ListStyle.rowSpacing
        anchors.right: projectText.left
        anchors.rightMargin: ListStyle.rowSpacing
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        color: row.completed || row.pending ? Tokens.secondaryInk : Tokens.ink
        font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
        font.strikeout: row.completed
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Text {
        id: projectText
        objectName: "taskRowProject"
        anchors.right: parent.right
        anchors.rightMargin: ListStyle.rowLeading
        anchors.verticalCenter: parent.verticalCenter
        visible: row.showProject && text.length > 0
        // Clipped, not elided: an elided text's natural width would follow its width.
        width: visible ? Math.min(implicitWidth, ListStyle.completedProjectWidth) : 0
        clip: true
        text: row.projectName
        textFormat: Text.PlainText
        color: Tokens.secondaryInk
        font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
        horizontalAlignment: Text.AlignRight
    }

    Keys.onReturnPressed: AppModel.openTaskInPane(row.taskID)
    Keys.onEnterPressed: AppModel.openTaskInPane(row.taskID)
}
