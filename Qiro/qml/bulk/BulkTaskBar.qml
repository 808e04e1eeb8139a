import QtQuick
import QiroDesign
import Qiro

// The bar that edits every selected task at once, shown by the shell at the
// bottom of the window while the selection holds a task. It counts and acts
// only on the selected tasks the store still holds; each change is one named
// Undo step of the model. Its own state is the two small dialogs. A click on
// its controls leaves the keyboard with the list (Tab still reaches them),
// so the list's keys go on working on the selection.
Rectangle {
    id: bar

    property string entry: ""
    // "Date" or "Label" while the entry dialog is open, "" otherwise.
    property string entryKind: ""
    property bool invalidDate: false
    // Read afresh whenever the store or the selection changes.
    readonly property string countText: { AppModel.rowInputs.rowRevision; return AppModel.bulkBar.bulkCountText() }
    readonly property var projects: { AppModel.rowInputs.rowRevision; return AppModel.bulkBar.bulkProjects() }
    readonly property var labels: { AppModel.rowInputs.rowRevision; return AppModel.bulkBar.storeLabels() }

    objectName: "bulkTaskBar"
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Selected tasks"
    implicitHeight: 48
    color: Tokens.surface

    function schedule(words) {
        bar.invalidDate = !AppModel.bulkBar.bulkSchedule(words)
        // After the entry dialog (or menu) has closed.
        if (bar.invalidDate)
            KivLater.call(bar, invalidSheet.open)
    }
    function openEntry(kind) {
        bar.entry = ""
        bar.entryKind = kind
        entrySheet.open()
    }

    Rectangle {
        width: parent.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        contentWidth: Math.max(width, controls.width)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: controls
            height: parent.height
            spacing: 12

            Row {
            id: actions
            height: parent.height
            spacing: 12

            Text {
                objectName: "bulkCount"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: bar.countText
                text: bar.countText
                textFormat: Text.PlainText
                font.pixelSize: 12 * Tokens.textScale
                color: Tokens.ink
            }
            KivButton {
                objectName: "bulkComplete"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Complete"
                onClicked: AppModel.bulkBar.bulkComplete()
            }
            KivMenu {
                objectName: "bulkDate"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Date"
                items: Component {
                    KivMenuHolder {
                        Repeater {
                            model: ["today", "tomorrow", "next week", "no date"]
                            KivMenuButton {
                                required property string modelData
                                objectName: "bulkDate_" + modelData
                                text: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                                onTriggered: bar.schedule(modelData)
                            }
                        }
                        KivMenuButton {
                            objectName: "bulkChooseDate"
                            text: "Choose date\u2026"
                            onTriggered: bar.openEntry("Date")
                        }
                    }
                }
            }
            KivMenu {
                objectName: "bulkProject"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Project"
                items: Component {
                    KivMenuHolder {
                        Repeater {
                            model: bar.projects
                            KivMenuButton {
                                required property var modelData
                                objectName: "bulkProject_" + modelData.name
                                text: modelData.name
                                onTriggered: AppModel.bulkBar.bulkMoveToProject(modelData.id)
                            }
                        }
                    }
                }
            }
            KivMenu {
                objectName: "bulkSection"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Section"
                items: Component {
                    KivMenuHolder {
                        Repeater {
                            model: bar.projects
                            KivMenu {
                                id: projectMenu
                                required property var modelData
                                objectName: "bulkSectionMenu_" + modelData.name
                                text: modelData.name
                                items: Component {
                                    KivMenuHolder {
                                        Repeater {
                                            model: projectMenu.modelData.sections
                                            KivMenuButton {
                                                required property var modelData
                                                objectName: "bulkSection_" + projectMenu.modelData.name + "_" + modelData.name
                                                text: modelData.name
                                                onTriggered: AppModel.bulkBar.bulkMoveToSection(modelData.id, projectMenu.modelData.id)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            KivMenu {
                objectName: "bulkPriority"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Priority"
                items: Component {
                    KivMenuHolder {
                        Repeater {
                            model: 4
                            KivMenuButton {
                                required property int index
                                objectName: "bulkPriority_" + (index + 1)
                                text: "Priority " + (index + 1)
                                glyph: "flag"
                                glyphColor: Tokens.forPriority(index + 1, Tokens.dark)
                                onTriggered: AppModel.bulkBar.bulkSetPriority(index + 1)
                            }
                        }
                    }
                }
            }
            KivMenu {
                objectName: "bulkLabels"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Labels"
                items: Component {
                    KivMenuHolder {
                        // Each label's "Add" and "Remove" together, in the store's order.
                        Repeater {
                            model: {
                                const items = []
                                for (const name of bar.labels)
                                    items.push({ name: name, adds: true }, { name: name, adds: false })
                                return items
                            }
                            KivMenuButton {
                                required property var modelData
                                objectName: (modelData.adds ? "bulkAddLabel_" : "bulkRemoveLabel_") + modelData.name
                                text: (modelData.adds ? "Add " : "Remove ") + modelData.name
                                onTriggered: modelData.adds ? AppModel.bulkBar.bulkAddLabel(modelData.name)
                                                            : AppModel.bulkBar.bulkRemoveLabel(modelData.name)
                            }
                        }
                        KivMenuButton {
                            objectName: "bulkNewLabel"
                            text: "New label\u2026"
                            onTriggered: bar.openEntry("Label")
                        }
                        KivMenuButton {
                            objectName: "bulkClearLabels"
                            text: "Clear labels"
                            onTriggered: AppModel.bulkBar.bulkClearLabels()
                        }
                    }
                }
            }
            KivButton {
                objectName: "bulkDelete"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Delete"
                role: KivButton.RoleDestructive
                onClicked: AppModel.bulkBar.bulkDelete()
            }
            }
            // Pushes "Done" to the end of a wide bar.
            Item {
                width: Math.max(0, flick.width - actions.width - done.width - 2 * controls.spacing)
                height: 1
            }
            KivButton {
                id: done
                objectName: "bulkDone"
                focusPolicy: Qt.TabFocus
                anchors.verticalCenter: parent.verticalCenter
                text: "Done"
                onClicked: AppModel.selection.clearSelection()
            }
        }
    }

    KivDialogSheet {
        id: entrySheet
        objectName: "bulkEntrySheet"
        title: bar.entryKind !== "" ? bar.entryKind : "Edit"
        // The owner came here to type: the field has the keyboard, Return applies.
        onOpened: entryField.forceActiveFocus()
        onClosed: bar.entryKind = ""

        KivTextField {
            id: entryField
            objectName: "bulkEntryField"
            width: 280
            text: bar.entry
            placeholderText: bar.entryKind === "Date" ? "Date, e.g. Nov 12" : "Label name"
            Accessible.name: placeholderText
            onTextChanged: bar.entry = text
        }
        actions: [
            KivDialogButton {
                objectName: "bulkEntryCancel"
                text: "Cancel"
                role: KivButton.RoleCancel
            },
            KivDialogButton {
                objectName: "bulkEntryApply"
                text: "Apply"
                onClicked: {
                    if (bar.entryKind === "Date")
                        bar.schedule(bar.entry)
                    else
                        AppModel.bulkBar.bulkAddLabel(bar.entry)
                }
            }
        ]
    }

    KivDialogSheet {
        id: invalidSheet
        objectName: "bulkInvalidDateSheet"
        title: "Enter a valid date"
        onClosed: bar.invalidDate = false
        actions: [
            KivDialogButton {
                objectName: "bulkInvalidClose"
                text: "Close"
                role: KivButton.RoleCancel
            }
        ]
    }
}
