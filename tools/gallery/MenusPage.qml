import QtQuick
import QiroDesign

// Open menus: a two-level menu, a select, a long scrolling menu and a
// context menu, each with its own kinds of items.
Item {
    id: page

    // Opened once the page is in the window; the submenu after its menu.
    Timer {
        running: true
        interval: 50
        onTriggered: {
            taskMenu.openMenu()
            moveMenu.openMenu()
            select.openMenu()
            longMenu.openMenu()
            context.openMenu()
        }
    }

    Text {
        x: 24
        y: 20
        text: "Menus (open)"
        color: Tokens.ink
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }

    KivMenu {
        id: taskMenu
        x: 24
        y: 60
        text: "Task"
        glyph: "ellipsis"

        KivMenuButton { text: "Open in pane" }
        KivMenuButton { text: "Duplicate" }
        KivMenu {
            id: moveMenu
            text: "Move to"
            KivMenuButton { text: "Inbox" }
            KivMenuButton { text: "Home" }
            KivMenuButton { text: "Work" }
        }
        KivMenuButton { text: "Copy link"; enabled: false }
        KivMenuButton { text: "Delete task…"; role: KivButton.RoleDestructive; opensDialog: true }
    }

    KivSelect {
        id: select
        x: 640
        y: 60
        width: 200
        title: "First day of week"
        selection: 2
        choices: [{value: 1, title: "Sunday"}, {value: 2, title: "Monday"}, {value: 7, title: "Saturday"}]
    }

    KivMenu {
        id: longMenu
        x: 960
        y: 60
        text: "Projects"
        trailingGlyph: "chevron.down"

        Repeater {
            model: 30
            KivMenuButton { required property int index; text: "Project " + (index + 1) }
        }
    }

    Rectangle {
        x: 24
        y: 420
        width: 420
        height: 90
        radius: 10
        color: Tokens.surface
        border.color: Tokens.hairline

        Text {
            anchors.centerIn: parent
            text: "Right-click, Menu key or Shift+F10 opens this card's menu"
            color: Tokens.secondaryInk
            font.pixelSize: 12
        }

        KivContextMenu {
            id: context
            KivMenuButton { text: "Rename section" }
            KivMenuButton { text: "Archive section" }
            KivMenuButton { text: "Delete section…"; role: KivButton.RoleDestructive; opensDialog: true }
        }
    }
}
