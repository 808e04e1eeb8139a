import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// A project section's heading until the section controls exist: the name,
// the number of tasks the page shows in it, and a chevron that collapses
// or opens the section.
Item {
    id: header

    required property TaskListModel listModel
    required property int rowIndex
    property string title
    property string count
    property bool collapsed: false

    objectName: "listSectionHeader"
    implicitHeight: heading.implicitHeight + ListStyle.editorTop

    SectionHeader {
        id: heading
        y: ListStyle.editorTop
        width: parent.width
        title: header.title
        detail: header.count
        trailing: T.AbstractButton {
            id: chevron
            objectName: "sectionCollapse"
            implicitWidth: ListStyle.menuTrigger
            implicitHeight: ListStyle.menuTrigger
            focusPolicy: Qt.TabFocus
            Accessible.name: header.collapsed ? "Expand section" : "Collapse section"
            onClicked: header.listModel.toggleCollapsed(header.rowIndex)
            Glyph {
                anchors.centerIn: parent
                name: header.collapsed ? "chevron.right" : "chevron.down"
                size: ListStyle.smallFontSize
                color: Tokens.secondaryInk
            }
        }
    }

    DropArea {
        objectName: "sectionDropArea"
        anchors.fill: parent
        onEntered: (drag) => drag.accepted = header.listModel.canDrop(header.rowIndex)
        onDropped: (drop) => { if (header.listModel.drop(header.rowIndex)) drop.acceptProposedAction() }
    }
}
