import QtQuick
import QiroDesign
import Qiro

// "New filter" or "Rename filter". Save is disabled for a blank name; a new
// filter opens on its own page with the filters panel. No Undo step.
KivDialogSheet {
    id: sheet

    required property Item sidebar
    readonly property bool blank: sidebar.rename.trim().length === 0

    objectName: "filterNameSheet"
    title: sidebar.addingFilter ? "New filter" : "Rename filter"
    onOpened: field.forceActiveFocus()
    onClosed: {
        sidebar.addingFilter = false
        sidebar.renamingFilter = ""
    }

    KivTextField {
        id: field
        objectName: "filterNameField"
        width: parent ? parent.width : 0
        placeholderText: "Filter name"
        Accessible.name: "Filter name"
        text: sheet.sidebar.rename
        onTextEdited: sheet.sidebar.rename = text
    }

    actions: [
        KivDialogButton {
            objectName: "filterNameCancel"
            text: "Cancel"
            role: KivButton.RoleCancel
        },
        KivDialogButton {
            objectName: "filterNameSave"
            text: "Save"
            enabled: !sheet.blank
            onClicked: {
                if (sheet.sidebar.addingFilter)
                    AppModel.sidebar.addSavedFilterFromSidebar(sheet.sidebar.rename)
                else if (sheet.sidebar.renamingFilter !== "")
                    AppModel.page.renameSavedFilter(sheet.sidebar.renamingFilter, sheet.sidebar.rename)
            }
        }
    ]
}
