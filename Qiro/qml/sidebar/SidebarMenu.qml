import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The context menu of a project row (`projectID`) or a saved-filter row
// (`filterID`). What it offers is asked of the model each time it opens
// (AppModel.sidebar.projectMenu / filterMenu), so titles follow the stored flags; a
// choice goes back to the sidebar as `chosen(key)` or `colorChosen(name)`.
Item {
    id: menu

    property string projectID
    property string filterID
    property var entries: []
    readonly property bool open: popover.visible
    readonly property alias surface: surface

    signal chosen(string key)
    signal colorChosen(string colorName)

    function openAt(x, y) {
        menu.entries = menu.projectID.length > 0 ? AppModel.sidebar.projectMenu(menu.projectID)
                                                 : AppModel.sidebar.filterMenu(menu.filterID)
        if (menu.entries.length === 0)
            return
        popover.gap = 0
        popover.openUnder(Qt.rect(x, y, 1, 1))
    }
    function close() { popover.close() }
    function entry(key) {
        for (let i = 0; i < entries.length; ++i)
            if (entries[i].key === key)
                return entries[i]
        return null
    }
    function has(key) { return entry(key) !== null }
    function title(key) { const e = entry(key); return e ? e.title : "" }

    KivPopover {
        id: popover
        objectName: "sidebarMenuPopover"
        closePolicy: T.Popup.CloseOnPressOutside

        contentItem: KivMenuSurface {
            id: surface
            objectName: "sidebarMenuSurface"
            dismissAction: popover.close

            Repeater {
                model: menu.projectID.length > 0
                       ? ["rename", "addSubproject", "moveToTopLevel", "archive", "activity", "export",
                          "duplicate", "favorite"]
                       : ["favorite", "rename", "edit"]
                KivMenuButton {
                    required property string modelData
                    objectName: "sidebarMenu_" + modelData
                    visible: menu.has(modelData)
                    text: menu.title(modelData)
                    opensDialog: menu.entry(modelData) !== null && menu.entry(modelData).opensDialog === true
                    onTriggered: menu.chosen(modelData)
                }
            }
            KivMenu {
                objectName: "sidebarMenu_color"
                visible: menu.has("color")
                text: "Color"
                Repeater {
                    model: ["sage", "sand", "blue", "lilac", "rose", "slate"]
                    KivMenuButton {
                        required property string modelData
                        objectName: "sidebarColor_" + modelData
                        text: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                        onTriggered: menu.colorChosen(modelData)
                    }
                }
            }
            MenuDivider { visible: menu.has("divider") }
            KivMenuButton {
                objectName: "sidebarMenu_delete"
                visible: menu.has("delete")
                text: menu.title("delete")
                role: KivButton.RoleDestructive
                opensDialog: menu.projectID.length > 0
                onTriggered: menu.chosen("delete")
            }
        }
        onOpened: surface.focusFirst()
    }
}
