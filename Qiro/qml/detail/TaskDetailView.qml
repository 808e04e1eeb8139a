import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// One task in the side pane: the header (crumbs, More, Close; the title with
// its completion box; the field line; the description; the ownership line)
// over a hairline, then the lower area with the subtasks, Kiv's suggested
// subtasks and the record, scrolled to the bottom. Esc anywhere closes the
// pane. Drafts of the subtask line live in the model's detail drafts; the
// description is written through its session.
//
// Slots for later issues (components; each draws nothing until filled):
// `holdBox` (task id), `descriptionHints` (taskID, text), `kivReadsLine`
// (taskID), `conversation` (taskID), `recordAvatar` (author),
// `answerReceipt`, `usedReceipt`, `learnedLine`, `proposalCard` (commentID,
// taskID).
FocusScope {
    id: detail

    objectName: "taskDetail"
    property string taskID
    // Lays the lower area out at full height without scrolling.
    property bool isSnapshot: false
    property Component holdBox: null
    property Component descriptionHints: null
    property Component kivReadsLine: null
    property Component conversation: null
    property Component recordAvatar: null
    property Component answerReceipt: null
    property Component usedReceipt: null
    property Component learnedLine: null
    property Component proposalCard: null

    readonly property alias model: detailModel
    readonly property alias descriptionSession: descriptionSession
    readonly property alias titleEditor: titleEditor
    readonly property alias fieldLine: fieldLine
    // The lower area (a TaskRecord), null until the detail is laid out.
    readonly property TaskRecord lower: lowerSlot.item
    readonly property real indent: DetailStyle.sectionIndent

    readonly property Item subtasks: lower && lower.aboveItem ? lower.aboveItem.subtaskList : null

    // Asked for before the lower area was made: done once it is.
    property bool addFieldWanted: false
    function focusAddSubtask() {
        if (!subtasks) {
            addFieldWanted = true
            return
        }
        addFieldWanted = false
        subtasks.focusAddField()
        KivLater.call(detail, () => { if (detail.subtasks) detail.lower.showItem(detail.subtasks.addField) })
    }
    function startAddingSubtask() {
        detailModel.addingSubtask = true
        focusAddSubtask()
    }
    function takeSubtaskEditRequest() {
        if (detailModel.takeSubtaskEditRequest())
            KivLater.call(detail, detail.focusAddSubtask)
    }

    Accessible.role: Accessible.Pane
    Accessible.name: "Task: " + detailModel.title
    Keys.onEscapePressed: AppModel.sidePane.closePane()

    TaskDetailModel {
        id: detailModel
        store: AppModel.store
        completion: AppModel.completion
        rows: AppModel.rowInputs
        taskDetail: AppModel.taskDetail
        talk: AppModel.talkState
        fieldEdits: AppModel.fieldEdits
        selection: AppModel.selection
        pageEdits: AppModel.pageEdits
        sidePane: AppModel.sidePane
        taskID: detail.taskID
        // A task gone from the store closes the pane.
        onChanged: if (!exists && detail.taskID !== "") KivLater.call(detail, () => { if (!detailModel.exists) AppModel.sidePane.openTask = "" })
    }
    DescriptionSession {
        id: descriptionSession
        store: AppModel.store
        undoToasts: AppModel.undoToasts
        taskDetail: AppModel.taskDetail
        delays: AppModel.delays
        taskID: detail.taskID
    }

    Component.onCompleted: {
        if (!detailModel.exists && taskID !== "")
            KivLater.call(detail, () => { if (!detailModel.exists) AppModel.sidePane.openTask = "" })
        detailModel.loadFromStore()
        descriptionSession.loadFromStore()
        takeSubtaskEditRequest()
    }
    // In this order: the description's step, the field line's draft, the
    // subtask draft, then the editing mark and the hand-off edit.
    Component.onDestruction: {
        descriptionSession.flush()
        descriptionSession.finishEdit()
        if (fieldLine && fieldLine.model)
            fieldLine.model.finish()
        detailModel.saveDraft()
        AppModel.taskDetail.sendHandoffEditFor("")
    }
    Connections {
        target: AppModel.selection
        function onSubtaskEditRequestChanged() { detail.takeSubtaskEditRequest() }
    }

    PinnedColumn {
        anchors.fill: parent
        flexible: 2
        visible: detailModel.exists

        Column {
            id: header
            objectName: "detailHeader"
            z: 1
            leftPadding: DetailStyle.headerLeading
            rightPadding: DetailStyle.headerTrailing
            topPadding: DetailStyle.headerTop
            bottomPadding: DetailStyle.headerBottom
            spacing: DetailStyle.headerSpacing
            readonly property real innerWidth: width - leftPadding - rightPadding

            TaskDetailTopLine {
                width: header.innerWidth
                model: detailModel
            }

            Row {
                id: titleRow
                z: 2
                width: header.innerWidth
                spacing: DetailStyle.titleRowSpacing

                Item {
                    id: boxHolder
                    width: DetailStyle.holdBoxSize
                    height: DetailStyle.holdBoxSize
                    anchors.top: parent.top
                    // Level with the title's first line.
                    anchors.topMargin: Math.max(0, (Math.min(titleEditor.height, titleEditor.lineHeight) - height) / 2)
                    Loader {
                        anchors.fill: parent
                        sourceComponent: detail.holdBox !== null ? detail.holdBox : holdControl
                        onLoaded: if (item.hasOwnProperty("taskID")) item.taskID = Qt.binding(() => detail.taskID)
                    }
                }
                TaskTitleEditor {
                    id: titleEditor
                    objectName: "detailTitle"
                    width: titleRow.width - boxHolder.width - titleRow.spacing
                    taskID: detail.taskID
                    pane: true
                    // A long title scrolls in a third of the pane at most.
                    maximumHeight: Math.max(3 * lineHeight, detail.height / 3)
                    onCancelled: AppModel.sidePane.closePane()
                }
            }

            FieldLine {
                id: fieldLine
                objectName: "detailFieldLine"
                z: 1
                width: header.innerWidth
                taskID: detail.taskID
                onAddSubtask: detail.startAddingSubtask()
            }

            TaskDescriptionSection {
                id: descriptionSection
                x: detail.indent
                width: header.innerWidth - detail.indent
                session: descriptionSession
                model: detailModel
                hints: detail.descriptionHints
            }

            OwnershipLine {
                x: detail.indent
                width: header.innerWidth - detail.indent
                taskID: detail.taskID
            }

            Loader {
                x: detail.indent
                width: header.innerWidth - detail.indent
                active: {
                    // Follows the hand-off starting and ending while the task stays open.
                    AppModel.rowInputs.rowRevision
                    return detail.kivReadsLine !== null && AppModel.taskDetail.workingLine(detail.taskID) !== ""
                }
                sourceComponent: detail.kivReadsLine
                onLoaded: item.taskID = Qt.binding(() => detail.taskID)
            }
        }

        Rectangle {
            implicitHeight: Tokens.hairlineWidth
            color: Tokens.hairline
        }

        // The subtasks, Kiv's suggestions and result, then the record; only
        // the record entries and subtask rows in view are made. The list is
        // made once the column has given it a width (made narrower it would
        // lay its text out word by word), at height 0, and gets its height
        // once it sits at its end: made at full height it would first fill
        // itself with the top rows and entries, then drop them.
        Loader {
            id: lowerSlot
            active: false
            onWidthChanged: if (width > 0 && height > 0) active = true
            onHeightChanged: if (width > 0 && height > 0) active = true
            // The detail made ahead (no task) is never laid out: its lower
            // area is made at once, empty, so that its pieces are loaded.
            Component.onCompleted: if (detail.taskID === "") active = true
            onLoaded: {
                item.height = Qt.binding(() => lowerSlot.height)
                if (detail.addFieldWanted)
                    detail.focusAddSubtask()
            }
            sourceComponent: TaskRecord {
                id: record
                objectName: "detailLower"
                height: 0
                details: detailModel
                taskID: detail.taskID
                indent: detail.indent
                isSnapshot: detail.isSnapshot
                avatar: detail.recordAvatar
                conversation: detail.conversation
                answerReceipt: detail.answerReceipt
                usedReceipt: detail.usedReceipt
                learnedLine: detail.learnedLine
                proposalCard: detail.proposalCard
                above: Column {
                    readonly property alias subtaskList: subtasks
                    spacing: DetailStyle.lowerSpacing

                    TaskSubtaskList {
                        id: subtasks
                        x: detail.indent
                        width: record.innerWidth - detail.indent
                        model: detailModel
                        taskID: detail.taskID
                        view: record
                    }
                    SuggestedSubtasks {
                        x: detail.indent
                        width: record.innerWidth - detail.indent
                        model: detailModel
                        taskID: detail.taskID
                    }
                    // What Kiv produced, to accept, edit or dismiss; a hand-off's
                    // outcome is answered in its own follow-ups instead.
                    Loader {
                        objectName: "detailResult"
                        x: detail.indent
                        width: record.innerWidth - detail.indent
                        readonly property var result: { AppModel.rowInputs.rowRevision; AppModel.rowInputs.agentRevision; return AppModel.handoffs.resultCard(detail.taskID) }
                        active: result.kind !== undefined && !result.hasHandoff && !result.stopped
                        visible: active
                        sourceComponent: ResultSection {
                            taskId: detail.taskID
                            result: parent ? parent.result : ({})
                        }
                    }
                }
            }
        }
    }

    // The box looks as in the task's row; a click completes, a hold hands
    // the task to Kiv or takes it back (the control's own dispatch).
    Component {
        id: holdControl
        HoldCompletionControl {
            objectName: "detailCompletionBox"
            readonly property var input: { AppModel.rowInputs.rowRevision; AppModel.rowInputs.agentRevision; return AppModel.rowInputs.rowInputFor(detail.taskID) }
            taskId: detail.taskID
            title: input.content
            priority: input.priority
            subtask: input.child
            done: input.done
            face: input.face
            appearance: input.appearance
            attention: input.attention
            snapshot: detail.isSnapshot
        }
    }
}
