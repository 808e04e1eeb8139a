import QtQuick
import QiroDesign

// The page column: an empty toolbar strip, the page title and, until pages
// list tasks, an empty-page message.
Rectangle {
    id: page

    property string title

    color: Tokens.pageBg

    ViewHeader {
        id: header
        objectName: "pageHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: Tokens.pageInset
        anchors.rightMargin: Tokens.pageInset
        anchors.topMargin: Tokens.toolbarHeight
        title: page.title
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Tokens.toolbarHeight

        EmptyState {
            anchors.centerIn: parent
            glyph: "checkmark.circle"
            title: "Nothing here yet"
            detail: "Tasks you add will show up here."
        }
    }
}
