import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The right-click menu of a task row: "Select task"/"Deselect task", "Edit
// title", then the task's own commands. What shows is worked out by the model
// each time the menu opens (AppModel.taskActions.taskMenu, taskMoveChoices); a choice
// goes back as its action. It always acts on its one task.
Item {
    id: menu

    required property string taskID
    property var entries: []
    property var moveChoices: []
    property bool selectedNow: false
    // The task detail's More menu ends with "Activity" (the task's activity log).
    property bool showsActivity: false
    readonly property bool open: popover.visible
    readonly property alias surface: surface

    // At the point (x, y): under it, or over it when only that side has room.
    function openAt(x, y) {
        menu.openUnder(Qt.rect(x, y, 1, 1), 0)
    }

    // Under a button's bounds `rect` (over them when only that side has room).
    function openUnder(rect, gap) {
        menu.entries = AppModel.taskActions.taskMenu(menu.taskID)
        if (menu.entries.length === 0)
            return
        menu.moveChoices = AppModel.taskActions.taskMoveChoices(menu.taskID)
        menu.selectedNow = AppModel.selection.isSelected(menu.taskID)
        popover.gap = gap
        popover.openUnder(rect)
    }

    function close() { popover.close() }

    function entry(action) {
        for (let i = 0; i < entries.length; ++i)
            if (entries[i].action === action)
                return entries[i]
        return null
    }
    function has(action) { return entry(action) !== null }
    function label(action) { const e = entry(action); return e ? e.label : "" }
    function submenuItems(label) {
        for (let i = 0; i < entries.length; ++i)
            if (entries[i].kind === "submenu" && entries[i].label === label)
                return entries[i].children.filter(c => c.kind === "item")
        return []
    }
    function run(action) { AppModel.taskActions.runTaskMenuAction(menu.taskID, action) }

    KivPopover {
        id: popover
        objectName: "taskRowMenuPopover"
        closePolicy: T.Popup.CloseOnPressOutside

        contentItem: KivMenuSurface {
            id: surface
            objectName: "taskRowMenuSurface"
            dismissAction: popover.close

            KivMenuButton {
                objectName: "menuSelect"
                text: menu.selectedNow ? "Deselect task" : "Select task"
                onTriggered: menu.run("select")
            }
            KivMenuButton { objectName: "menuEditTitle"; text: "Edit title"; onTriggered: menu.run("editTitle") }
            MenuDivider {}
            Repeater {
                model: ["open", "complete", "completeRepeating", "completeForever", "takeBack", "handOff"]
                KivMenuButton {
                    required property string modelData
                    objectName: "menu_" + modelData
                    visible: menu.has(modelData)
                    text: menu.label(modelData)
                    onTriggered: menu.run(modelData)
                }
            }
            MenuDivider {}
            KivMenu {
                objectName: "menuSchedule"
                text: "Schedule"
                Repeater {
                    model: menu.submenuItems("Schedule").filter(e => e.action !== "noDate")
                    KivMenuButton {
                        required property var modelData
                        objectName: "menu_" + modelData.action
                        text: modelData.label
                        onTriggered: menu.run(modelData.action)
                    }
                }
                MenuDivider {}
                KivMenuButton { objectName: "menu_noDate"; text: "No date"; onTriggered: menu.run("noDate") }
            }
            KivMenu {
                objectName: "menuPriority"
                text: "Priority"
                Repeater {
                    model: menu.submenuItems("Priority")
                    KivMenuButton {
                        required property var modelData
                        objectName: "menu_" + modelData.action
                        text: modelData.label
                        glyph: "flag"
                        glyphColor: Tokens.forPriority(modelData.priority, Tokens.dark)
                        onTriggered: menu.run(modelData.action)
                    }
                }
            }
            KivMenu {
                objectName: "menuMoveTo"
                text: "Move to"
                Repeater {
                    model: menu.moveChoices
                    TaskMoveChoice {
                        required property var modelData
                        choice: modelData
                        onTriggered: AppModel.taskActions.moveTaskToProject(menu.taskID, modelData.projectID, modelData.sectionID)
                    }
                }
            }
            Repeater {
                model: ["labels", "duplicate", "addSubtask", "indent", "outdent", "copyLink"]
                KivMenuButton {
                    required property string modelData
                    objectName: "menu_" + modelData
                    visible: menu.has(modelData)
                    enabled: visible && menu.entry(modelData).enabled
                    text: menu.label(modelData)
                    onTriggered: menu.run(modelData)
                }
            }
            MenuDivider {}
            KivMenuButton {
                objectName: "menu_delete"
                text: "Delete"
                role: KivButton.RoleDestructive
                opensDialog: true
                onTriggered: menu.run("delete")
            }
            MenuDivider { visible: menu.showsActivity }
            KivMenuButton {
                objectName: "menu_activity"
                visible: menu.showsActivity
                text: "Activity"
                onTriggered: AppModel.activityLog.activityScope = "task:" + menu.taskID
            }
        }
        onOpened: surface.focusFirst()
    }
}
