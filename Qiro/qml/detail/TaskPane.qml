import QtQuick
import QiroDesign
import Qiro

// The side pane. What it shows follows AppModel.sidePane.paneContentKind
// (slash pane over brief over task); once closed it keeps showing its last content while
// the shell slides it away. A task shows its detail above its message box;
// each task id gets a fresh detail that fades in (at once with reduce
// motion) and the previous one goes at once. The brief and slash panes are
// slots of their issues.
//
// Once the app has settled after start, the task column (the message box and
// an empty detail) is made ahead while the pane is still closed: the first
// task opened then finds its pieces loaded and costs what any later one does.
Rectangle {
    id: pane

    objectName: "taskPane"
    // Filled by the briefs issue: a component with `projectID`.
    property Component briefSheet: null
    property Component briefComposer: null
    // Filled by the command bar and briefs issues.
    property Component commandsView: null
    property Component barSettingsCards: null

    readonly property SidePane sidePane: AppModel.sidePane
    property string lastKind
    property string lastID
    readonly property string kind: sidePane.paneContentKind !== "" ? sidePane.paneContentKind : lastKind
    readonly property string contentID: sidePane.paneContentKind !== "" ? sidePane.paneContentID : lastID
    readonly property Item detail: taskColumn.item ? taskColumn.item.detail : null
    // The app has settled after start: the task column is made even before
    // a task is shown.
    property bool prepared: false

    function remember() {
        if (pane.sidePane.paneContentKind === "")
            return
        pane.lastKind = pane.sidePane.paneContentKind
        pane.lastID = pane.sidePane.paneContentID
    }

    color: Tokens.background
    Accessible.role: Accessible.Pane
    Accessible.name: "Pane"

    Component.onCompleted: remember()
    Connections {
        target: pane.sidePane
        function onPaneContentChanged() { pane.remember() }
    }

    // A moment after the model turns interactive (the start-up's own work
    // runs then), unless the pane showed something first.
    Timer {
        interval: 300
        running: AppModel.windowState.isInteractive && !pane.prepared && pane.kind === ""
        onTriggered: pane.prepared = true
    }

    Loader {
        id: taskColumn
        objectName: "paneTaskContent"
        anchors.fill: parent
        anchors.leftMargin: Tokens.hairlineWidth
        active: pane.kind === "task" || (pane.kind === "" && pane.prepared)
        // Made ahead: the empty detail also does the first detail's own work.
        onLoaded: if (pane.kind === "" && item.detail) item.detail.model.prepareAhead()
        sourceComponent: PinnedColumn {
            readonly property Item detail: detailRepeater.count > 0 ? detailRepeater.itemAt(0) : null
            flexible: 0

            Item {
                implicitHeight: 0
                // One detail per task id: the array model is replaced, so the
                // old detail goes and a new one is made.
                Repeater {
                    id: detailRepeater
                    model: [pane.contentID]
                    delegate: TaskDetailView {
                        required property string modelData
                        width: parent.width
                        height: parent.height
                        taskID: modelData
                        learnedLine: Component { LearnedLineBlock {} }
                        answerReceipt: Component { ResearchSources {} }
                        usedReceipt: Component { UsedReceipt {} }
                        proposalCard: Component { TaskChatProposal {} }
                        descriptionHints: Component { DescriptionHints {} }
                        kivReadsLine: Component { KivReadsLine {} }
                        conversation: Component { TaskConversation {} }
                        opacity: AppModel.windowState.reduceMotion ? 1 : 0
                        NumberAnimation on opacity {
                            running: !AppModel.windowState.reduceMotion
                            from: 0
                            to: 1
                            duration: DetailStyle.paneFadeMs
                        }
                    }
                }
            }
            TaskComposer {
                objectName: "taskComposer"
                taskID: pane.contentID
            }
        }
    }

    Loader {
        objectName: "paneBriefContent"
        anchors.fill: parent
        anchors.leftMargin: Tokens.hairlineWidth
        active: pane.kind === "brief"
        sourceComponent: BriefPane {
            projectID: pane.contentID
            sheet: pane.briefSheet
            composer: pane.briefComposer
        }
    }

    Loader {
        objectName: "paneSlashContent"
        anchors.fill: parent
        anchors.leftMargin: Tokens.hairlineWidth
        active: pane.kind === "slash"
        sourceComponent: SlashPaneView {
            which: pane.contentID
            commandsView: pane.commandsView
            settingsCards: pane.barSettingsCards
        }
    }

    // The pane's left border.
    Rectangle {
        objectName: "paneBorder"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Tokens.hairlineWidth
        color: Tokens.hairline
    }
}
