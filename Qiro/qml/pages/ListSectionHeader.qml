import QtQuick
import QiroDesign
import Qiro

// A section group's heading in a project's list: the section controls
// (collapsible, with the count of the section's shown tasks), and the drop
// target for a task row dragged onto the section.
Item {
    id: header

    required property TaskListModel listModel
    required property int rowIndex
    property string title
    property string count
    property bool collapsed: false
    property bool archived: false
    property string sectionID
    property string projectID
    property string editing: ""
    signal editRequested(string sectionID)

    objectName: "listSectionHeader"
    implicitHeight: controls.implicitHeight + ListStyle.editorTop

    SectionControls {
        id: controls
        y: ListStyle.editorTop
        width: parent.width
        sectionID: header.sectionID
        projectID: header.projectID
        name: header.title
        archived: header.archived
        collapsed: header.collapsed
        count: header.count === "" ? -1 : Number(header.count)
        collapsible: true
        editing: header.editing
        onEditRequested: (id) => header.editRequested(id)
    }

    DropArea {
        objectName: "sectionDropArea"
        anchors.fill: parent
        keys: ["text/plain"]
        onEntered: (drag) => drag.accepted = header.listModel.canDrop(header.rowIndex)
        onDropped: (drop) => { if (header.listModel.drop(header.rowIndex)) drop.acceptProposedAction() }
    }
}
