import QtQuick
import QiroDesign
import Qiro

// A project's brief in the pane: its title line, then the brief sheet and
// its composer, which the briefs issue provides (`sheet`, `composer`:
// components with a `projectID`).
Item {
    id: brief

    property string projectID
    property Component sheet: null
    property Component composer: null
    readonly property var project: AppModel.projectSummary(projectID)

    Column {
        anchors.fill: parent
        PaneTopLine {
            objectName: "briefTopLine"
            width: parent.width
            hasDot: true
            dot: Tokens.forProject(brief.project.color)
            title: brief.project.name + " · Brief"
            onClose: AppModel.closePane()
        }
        Loader {
            width: parent.width
            sourceComponent: brief.sheet
            onLoaded: item.projectID = Qt.binding(() => brief.projectID)
        }
        Loader {
            width: parent.width
            sourceComponent: brief.composer
            onLoaded: item.projectID = Qt.binding(() => brief.projectID)
        }
    }
}
