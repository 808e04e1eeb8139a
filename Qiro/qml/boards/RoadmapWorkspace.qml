import QtQuick
import QiroDesign
import Qiro

// A page in its roadmap layout: the header, the project's brief line on a
// project page, the empty-result note and the roadmap, all full width.
FocusScope {
    id: workspace

    required property PageHeaderState pageState
    property string title: pageState.title
    property string projectID: ""
    readonly property alias roadmap: roadmap

    objectName: "roadmapWorkspace"

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: stack.implicitHeight + BoardStyle.workspaceTop
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: stack
            y: BoardStyle.workspaceTop
            width: page.width

            PageHeader {
                x: BoardStyle.widePadding
                width: parent.width - 2 * BoardStyle.widePadding
                pageState: workspace.pageState
                title: workspace.title
            }
            Item {
                width: parent.width
                visible: workspace.projectID !== "" && brief.implicitHeight > 0
                height: visible ? brief.implicitHeight + BoardStyle.briefTop + BoardStyle.briefBottom : 0
                BriefLine {
                    id: brief
                    x: BoardStyle.widePadding
                    width: parent.width - 2 * BoardStyle.widePadding
                    projectID: workspace.projectID
                }
            }
            PageEmptyResult {
                x: BoardStyle.widePadding
                width: parent.width - 2 * BoardStyle.widePadding
                pageState: workspace.pageState
            }
            SimpleRoadmapView {
                id: roadmap
                width: parent.width
                height: implicitHeight
                projectID: workspace.projectID
                focus: true
            }
        }
    }
}
