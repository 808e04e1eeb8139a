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
        if (!AppModel.deletion.bulkDeletePending)
            return
        const question = AppModel.deletion.bulkDeleteQuestion()
        if (question.count === 0) {
            // Only gone tasks: nothing to ask about.
            AppModel.deletion.cancelBulkDelete()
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
            onClicked: AppModel.deletion.confirmBulkDelete()
        }
    ]

    // Whatever closed it, a request still pending is dropped.
    onClosed: AppModel.deletion.cancelBulkDelete()

    Connections {
        target: AppModel.deletion
        function onBulkDeleteRequestChanged() { sheet.ask() }
    }
}
