import QtQuick
import QiroDesign
import Qiro

// The confirmation a task menu's "Delete" asks for, opened after the menu
// has closed: "Delete “title”?" with the deletion summary; Delete removes the
// task (one Undo step), Cancel or Escape changes nothing. One per window.
KivDialogSheet {
    id: sheet

    property string taskID

    objectName: "taskDeleteSheet"
    actions: [
        KivDialogButton {
            objectName: "deleteCancel"
            text: "Cancel"
            role: KivButton.RoleCancel
        },
        KivDialogButton {
            objectName: "deleteConfirm"
            text: "Delete"
            role: KivButton.RoleDestructive
            onClicked: AppModel.taskDeletion.deleteTasks([sheet.taskID])
        }
    ]

    function present(taskID, title, detail) {
        sheet.taskID = taskID
        sheet.title = title
        sheet.message = detail
        sheet.open()
    }

    Connections {
        target: AppModel.taskActions
        function onDeleteConfirmationRequested(taskID, title, detail) { sheet.present(taskID, title, detail) }
    }
}
