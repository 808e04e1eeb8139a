import QtQuick
import QiroDesign
import Qiro

// "Waiting on you" over the rows of the tasks that need the owner; nothing
// when there are none.
Column {
    id: section

    property var taskIDs: []

    objectName: "waitingSection"
    visible: taskIDs.length > 0
    height: visible ? implicitHeight : 0

    SectionHeader {
        width: section.width
        title: "Waiting on you"
    }
    Repeater {
        model: section.taskIDs
        TaskRow {
            required property string modelData
            width: section.width
            taskID: modelData
            showProject: true
        }
    }
}
