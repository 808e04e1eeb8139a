import QtQuick

// The project's brief line. A slot that draws nothing until the briefs and
// settings land; it takes no room.
Item {
    property string projectID
    objectName: "briefLine"
    implicitHeight: 0
    visible: false
}
