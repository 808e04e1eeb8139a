import QtQuick
import QiroDesign
import Qiro

// The left column of the main window: the fixed destinations. Picking one
// shows its page (AppModel.destination); the row of the current page is
// highlighted.
Rectangle {
    id: sidebar

    readonly property string currentKey: AppModel.destination.kind
    readonly property string currentTitle: {
        for (let i = 0; i < destinations.count; ++i) {
            if (destinations.get(i).key === currentKey)
                return destinations.get(i).title
        }
        return ""
    }

    color: Tokens.sidebarBg

    ListModel {
        id: destinations
        ListElement { key: "search"; title: "Search"; glyph: "magnifyingglass" }
        ListElement { key: "inbox"; title: "Inbox"; glyph: "tray" }
        ListElement { key: "today"; title: "Today"; glyph: "calendar" }
        ListElement { key: "upcoming"; title: "Upcoming"; glyph: "calendar.day.timeline.left" }
        ListElement { key: "labels"; title: "Labels"; glyph: "tag" }
        ListElement { key: "completed"; title: "Completed"; glyph: "checkmark.circle" }
    }

    Column {
        objectName: "sidebarDestinations"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: Tokens.sidebarInset
        anchors.rightMargin: Tokens.sidebarInset
        anchors.topMargin: Tokens.sidebarTop
        spacing: Tokens.rowSpacing

        Accessible.role: Accessible.List
        Accessible.name: "Destinations"

        Repeater {
            model: destinations
            delegate: SidebarRow {
                required property string key
                width: parent ? parent.width : 0
                selected: sidebar.currentKey === key
                onClicked: AppModel.showPage(key)
            }
        }
    }
}
