import QtQuick
import QiroDesign

// Dialog cards: the modal form's card (button row), a card with a field, and
// the sheet form open over the page.
Item {
    id: page

    Component.onCompleted: Qt.callLater(() => sheet.open())

    Row {
        x: 24
        y: 20
        spacing: 30

        GalleryCell {
            caption: "Modal form (window content)"
            KivDialog {
                title: "Delete the section “Errands”?"
                detail: "Its 12 tasks can stay in the project without a section, or go with it."
                actions: [
                    KivButton { text: "Cancel"; role: KivButton.RoleCancel; drawFocused: true },
                    KivButton { text: "Keep tasks" },
                    KivButton { text: "Delete section and tasks"; kind: KivButton.Destructive }
                ]
            }
        }

        GalleryCell {
            caption: "Free content"
            KivDialog {
                title: "Rename label"
                KivTextField { width: parent ? parent.width : 200; text: "errand" }
                actions: [
                    KivDialogButton { text: "Cancel"; role: KivButton.RoleCancel },
                    KivDialogButton { text: "Rename" }
                ]
            }
        }
    }

    KivDialogSheet {
        id: sheet
        title: "Import 12 tasks?"
        message: "They are added as copies in 3 separate projects. Your tasks are still here."
        actions: [
            KivDialogButton { text: "Cancel"; role: KivButton.RoleCancel },
            KivDialogButton { text: "Import" }
        ]
    }
}
