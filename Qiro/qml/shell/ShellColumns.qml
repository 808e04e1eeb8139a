import QtQuick
import QiroDesign
import Qiro

// The window's columns: the sidebar (the main menu's button above whatever
// fills the sidebar slot), a one-pixel divider, the page and, while something
// fills it, the side pane behind its own divider. Each slot is a Loader that
// its part of the program fills through the component properties.
Item {
    id: columns

    objectName: "shellColumns"

    property Component sidebar
    property Component page
    // The side pane; none hides the pane and its divider.
    property Component pane

    readonly property alias sidebarItem: sidebarSlot.item
    readonly property alias pageItem: pageSlot.item
    readonly property alias paneItem: paneSlot.item

    Rectangle {
        id: sidebarColumn
        objectName: "sidebarColumn"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Tokens.sidebarWidth
        color: Tokens.sidebarBg

        // The strip above the sidebar rows, as high as the page's toolbar.
        Item {
            id: sidebarTopStrip
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Tokens.toolbarHeight

            MainMenu {
                anchors.left: parent.left
                anchors.leftMargin: Tokens.sidebarInset
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Loader {
            id: sidebarSlot
            objectName: "sidebarSlot"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: sidebarTopStrip.bottom
            anchors.bottom: parent.bottom
            sourceComponent: columns.sidebar
        }
    }

    Hairline {
        id: sidebarDivider
        vertical: true
        anchors.left: sidebarColumn.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Loader {
        id: pageSlot
        objectName: "pageSlot"
        anchors.left: sidebarDivider.right
        anchors.right: paneDivider.visible ? paneDivider.left : parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        sourceComponent: columns.page
    }

    Hairline {
        id: paneDivider
        vertical: true
        visible: paneSlot.item !== null
        anchors.right: paneSlot.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    // The pane sizes itself (its implicit width).
    Loader {
        id: paneSlot
        objectName: "paneSlot"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: item ? item.implicitWidth : 0
        active: columns.pane !== null
        sourceComponent: columns.pane
    }
}
