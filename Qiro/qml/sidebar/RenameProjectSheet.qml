import QtQuick
import QiroDesign
import Qiro

// "Rename project": the name must pass the store's rule (the project's own
// name counts as free); Save is disabled while it does not, and the rule's
// message shows under the field, also for an empty field.
KivDialogSheet {
    id: sheet

    required property Item sidebar
    readonly property string message: {
        AppModel.rowInputs.rowRevision  // the names taken can change while typing
        return AppModel.sidebar.projectNameMessage(sidebar.renameDraft, sidebar.renamingProject)
    }

    objectName: "renameProjectSheet"
    title: "Rename project"
    onOpened: field.forceActiveFocus()
    onClosed: sidebar.renamingProject = ""

    KivTextField {
        id: field
        objectName: "renameProjectField"
        width: parent ? parent.width : 0
        placeholderText: "Project name"
        Accessible.name: "Project name"
        text: sheet.sidebar.renameDraft
        onTextEdited: sheet.sidebar.renameDraft = text
    }
    Text {
        objectName: "renameProjectMessage"
        width: parent ? parent.width : 0
        visible: sheet.message.length > 0
        text: sheet.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: NavigationStyle.smallFont * Tokens.textScale
        color: Tokens.secondaryInk
    }

    actions: [
        KivDialogButton {
            objectName: "renameProjectCancel"
            text: "Cancel"
            role: KivButton.RoleCancel
        },
        KivDialogButton {
            objectName: "renameProjectSave"
            text: "Save"
            enabled: sheet.message.length === 0
            onClicked: {
                if (sheet.sidebar.renamingProject !== "")
                    AppModel.sidebar.renameProject(sheet.sidebar.renamingProject, sheet.sidebar.renameDraft)
            }
        }
    ]
}
