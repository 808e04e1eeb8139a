import QtQuick
import QiroDesign
import Qiro

// The main menu behind a button at the top of the sidebar (there is no
// global menu bar). Every command is also a window shortcut (Main.qml);
// commands of parts of the program that are not there are hidden.
KivMenu {
    id: menu

    objectName: "mainMenu"
    bare: true
    glyph: "ellipsis"
    glyphSize: Tokens.glyphSize
    Accessible.name: qsTr("Main Menu")

    // Undo takes the focused field's typing first: read it as the menu opens.
    onOpenChanged: {
        if (open)
            ShellState.refreshEditState()
    }

    // An item with its window shortcut shown at the trailing edge.
    component KeyedItem: KivMenuButton {
        id: keyed
        property string keys
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Tokens.spacingLabel
            anchors.verticalCenter: parent.verticalCenter
            text: keyed.keys
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
        }
    }

    component Separator: Rectangle {
        width: parent ? parent.width : 0
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    // Made at the first opening: the menu's button is all the window shows.
    items: Component {
        KivMenuHolder {
            KeyedItem {
                objectName: "menu.settings"
                keys: "Ctrl+,"
                text: qsTr("Settings…")
                opensDialog: true
                onTriggered: ShellState.run(ShellState.Settings)
            }
            KeyedItem {
                objectName: "menu.commandBar"
                keys: "Ctrl+K"
                text: qsTr("Command Bar…")
                visible: ShellState.offers(ShellState.CommandBar)
                opensDialog: true
                onTriggered: ShellState.run(ShellState.CommandBar)
            }
            KeyedItem {
                objectName: "menu.search"
                keys: "Ctrl+F"
                text: qsTr("Search…")
                visible: ShellState.offers(ShellState.Search)
                opensDialog: true
                onTriggered: ShellState.run(ShellState.Search)
            }

            KivMenu {
                objectName: "menu.goTo"
                text: qsTr("Go To")

                KeyedItem {
                    objectName: "menu.goToInbox"
                    keys: "Ctrl+1"
                    text: qsTr("Inbox")
                    onTriggered: ShellState.run(ShellState.GoToInbox)
                }
                KeyedItem {
                    objectName: "menu.goToToday"
                    keys: "Ctrl+2"
                    text: qsTr("Today")
                    onTriggered: ShellState.run(ShellState.GoToToday)
                }
                KeyedItem {
                    objectName: "menu.goToUpcoming"
                    keys: "Ctrl+3"
                    text: qsTr("Upcoming")
                    onTriggered: ShellState.run(ShellState.GoToUpcoming)
                }
                KeyedItem {
                    objectName: "menu.goToLabels"
                    keys: "Ctrl+4"
                    text: qsTr("Labels")
                    onTriggered: ShellState.run(ShellState.GoToLabels)
                }
                KeyedItem {
                    objectName: "menu.goToCompleted"
                    keys: "Ctrl+5"
                    text: qsTr("Completed")
                    onTriggered: ShellState.run(ShellState.GoToCompleted)
                }
            }

            Separator {}

            // Both close the menu first, so focus is back where the owner typed.
            KeyedItem {
                objectName: "menu.undo"
                keys: "Ctrl+Z"
                text: ShellState.undoTitle
                enabled: ShellState.canUndo
                opensDialog: true
                onTriggered: ShellState.run(ShellState.Undo)
            }
            KeyedItem {
                objectName: "menu.redo"
                keys: "Ctrl+Shift+Z"
                text: ShellState.redoTitle
                enabled: ShellState.canRedo
                opensDialog: true
                onTriggered: ShellState.run(ShellState.Redo)
            }
            KivMenuButton {
                objectName: "menu.editFields"
                text: qsTr("Edit Fields")
                visible: ShellState.offers(ShellState.EditFields)
                enabled: AppModel.selection.selectedTask.length > 0 || AppModel.sidePane.openTask.length > 0
                opensDialog: true
                onTriggered: ShellState.run(ShellState.EditFields)
            }

            Separator {}

            // Grouped so the whole menu fits the kit's menu height without scrolling.
            KivMenu {
                objectName: "menu.textSize"
                text: qsTr("Text Size")

                KeyedItem {
                    objectName: "menu.largerText"
                    keys: "Ctrl++"
                    text: qsTr("Larger")
                    enabled: AppModel.settingsPage.display.textSizeStep < 3
                    onTriggered: ShellState.run(ShellState.LargerText)
                }
                KeyedItem {
                    objectName: "menu.smallerText"
                    keys: "Ctrl+-"
                    text: qsTr("Smaller")
                    enabled: AppModel.settingsPage.display.textSizeStep > 0
                    onTriggered: ShellState.run(ShellState.SmallerText)
                }
                KeyedItem {
                    objectName: "menu.actualSize"
                    keys: "Ctrl+0"
                    text: qsTr("Actual Size")
                    enabled: AppModel.settingsPage.display.textSizeStep !== 0
                    onTriggered: ShellState.run(ShellState.ActualSize)
                }
            }
            // Offered while the latest changes could not be saved (the storage
            // notice asks for it by name).
            KivMenuButton {
                objectName: "menu.saveAgain"
                text: qsTr("Save Again")
                visible: AppModel.saveRetry.unsaved
                onTriggered: AppModel.saveRetry.saveAgain()
            }
            KivMenu {
                objectName: "menu.data"
                text: qsTr("Data")

                KivMenuButton {
                    objectName: "menu.import"
                    text: qsTr("Import Kiv or Todoist File…")
                    opensDialog: true
                    onTriggered: DataFiles.importData()
                }
                KivMenuButton {
                    objectName: "menu.export"
                    text: qsTr("Export Tasks and Projects…")
                    opensDialog: true
                    onTriggered: DataFiles.exportData()
                }
                KivMenuButton {
                    objectName: "menu.restoreBackup"
                    text: qsTr("Restore Local Backup…")
                    opensDialog: true
                    onTriggered: DataFiles.restoreBackup()
                }
            }

            Separator {
                visible: activityItem.visible || shortcutsItem.visible
            }

            KivMenuButton {
                id: activityItem
                objectName: "menu.activity"
                text: qsTr("Activity")
                visible: ShellState.offers(ShellState.Activity)
                onTriggered: ShellState.run(ShellState.Activity)
            }
            KeyedItem {
                id: shortcutsItem
                objectName: "menu.keyboardShortcuts"
                keys: "Ctrl+/"
                text: qsTr("Keyboard Shortcuts")
                visible: ShellState.offers(ShellState.KeyboardShortcuts)
                opensDialog: true
                onTriggered: ShellState.run(ShellState.KeyboardShortcuts)
            }

            Separator {}

            KivMenuButton {
                objectName: "menu.checkForUpdates"
                text: qsTr("Check for Updates…")
                opensDialog: true
                onTriggered: ShellState.run(ShellState.CheckForUpdates)
            }
            KeyedItem {
                objectName: "menu.quit"
                keys: "Ctrl+Q"
                text: qsTr("Quit")
                opensDialog: true
                onTriggered: ShellState.quit()
            }
        }
    }
}
