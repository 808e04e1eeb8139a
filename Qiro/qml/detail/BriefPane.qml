import QtQuick
import QiroDesign
import Qiro

// A project's brief in the pane: its title line, then the brief sheet (which
// takes the room left) and its composer (`sheet`, `composer`: components
// with a `projectID`).
Item {
    id: brief

    property string projectID
    property Component sheet: null
    property Component composer: null
    // Follows a rename or a new colour while the pane is open.
    readonly property var project: {
        AppModel.rowInputs.rowRevision
        return AppModel.taskDetail.projectSummary(projectID)
    }

    PaneTopLine {
        id: topLine
        objectName: "briefTopLine"
        width: parent.width
        hasDot: true
        dot: Tokens.forProject(brief.project.color)
        title: brief.project.name + " · Brief"
        onClose: AppModel.sidePane.closePane()
    }
    Loader {
        id: sheetSlot
        anchors.top: topLine.bottom
        anchors.bottom: composerSlot.top
        width: parent.width
        sourceComponent: brief.sheet
        onLoaded: item.projectID = Qt.binding(() => brief.projectID)
    }
    Loader {
        id: composerSlot
        anchors.bottom: parent.bottom
        width: parent.width
        height: item ? item.implicitHeight : 0
        sourceComponent: brief.composer
        onLoaded: item.projectID = Qt.binding(() => brief.projectID)
    }
}
