import QtQuick
import QiroDesign
import Qiro

// The window's confirmation of a delete request (the Delete key on the list,
// the bulk bar's Delete): asked about the requested tasks the store still
// holds, as the model words it. Delete carries the request out (one Undo
// step); Cancel or Escape drops it. One per window.
KivDialogSheet {
    id: sheet

    objectName: "bulkDeleteSheet"

    function ask() {
        if (!AppModel.taskDeletion.bulkDeletePending)
            return
        const question = AppModel.taskDeletion.bulkDeleteQuestion()
        if (question.count === 0) {
            // Only gone tasks: nothing to ask about.
            AppModel.taskDeletion.cancelBulkDelete()
            return
        }
        sheet.title = question.title
        sheet.message = question.detail
        sheet.open()
    }

    actions: [
        KivDialogButton {
            objectName: "bulkDeleteCancel"
            text: "Cancel"
            role: KivButton.RoleCancel
        },
        KivDialogButton {
            objectName: "bulkDeleteConfirm"
            text: "Delete"
            role: KivButton.RoleDestructive
            onClicked: AppModel.taskDeletion.confirmBulkDelete()
        }
    ]

    // Whatever closed it, a request still pending is dropped.
    onClosed: AppModel.taskDeletion.cancelBulkDelete()

    Connections {
        target: AppModel.taskDeletion
        function onBulkDeleteRequestChanged() { sheet.ask() }
    }
}
