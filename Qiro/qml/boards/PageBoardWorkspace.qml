import QtQuick
import QiroDesign
import Qiro

// A page in its board layout: the header, the project's brief line (not on
// the Inbox), the empty-result note, then the project's section board on a
// project page or the Inbox, and the collection board elsewhere.
FocusScope {
    id: workspace

    required property PageHeaderState pageState
    property string title: pageState.title
    // The page's project (a project page's, the Inbox's on the Inbox), else "".
    property string projectID: ""
    readonly property bool inbox: AppModel.page.destination.kind === "inbox"

    objectName: "pageBoardWorkspace"

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: stack.implicitHeight + BoardStyle.bottomSpacer
        boundsBehavior: Flickable.StopAtBounds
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
                visible: workspace.projectID !== "" && !workspace.inbox && brief.implicitHeight > 0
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
            // A project's board or the collection board, each loaded from its
            // file when first shown: they share little, and a board named
            // here would load with the other.
            Loader {
                id: body
                objectName: "boardBody"
                width: parent.width
                height: workspace.projectID !== "" ? BoardStyle.boardHeight
                                                   : Math.max(BoardStyle.columnMinContent / 2,
                                                              workspace.height - y - BoardStyle.workspaceTop)

                readonly property string board: workspace.projectID !== "" ? "ProjectBoard.qml" : "CollectionBoard.qml"
                // A new source replaces the board even when it is the same
                // file: the same board is never set again.
                property string shown
                function show() {
                    if (body.board === body.shown)
                        return
                    body.shown = body.board
                    if (body.board === "ProjectBoard.qml")
                        body.setSource(Qt.resolvedUrl(body.board), { projectID: Qt.binding(() => workspace.projectID) })
                    else
                        body.setSource(Qt.resolvedUrl(body.board))
                }
                onBoardChanged: show()
                Component.onCompleted: show()
            }
        }
    }
}
