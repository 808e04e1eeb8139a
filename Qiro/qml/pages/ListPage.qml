import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro
import "../components/ListReveal.js" as ListReveal

// The body of every list page: one ListView over the page's rows (tasks,
// context lines, headings, dividers, add lines, gaps), under the page header,
// the Upcoming strip where it belongs and the empty-result notice. Delegates
// are reused; which inline add or divider is open is kept here by row key,
// so at most one of each is open and a reused delegate never inherits it.
FocusScope {
    id: page

    required property PageHeaderState pageState
    // "collection", "upcoming", "project", "label".
    property string kind: "collection"
    property string label
    property string projectID
    property string title: pageState.title
    property string openAdd: ""
    property string openDivider: ""
    // The section whose name is being edited in its header.
    property string editingSection: ""
    readonly property alias listModel: rows
    // Whether the rows name their task's project (not on a project's own
    // page, the Inbox's included): given with the page's other inputs, once
    // for the page rather than on every row.
    property bool rowsShowProject: true
    readonly property alias listView: list

    objectName: "listPage"

    TaskListModel {
        id: rows
        views: AppModel.pageViews
        page: page.kind
        label: page.label
        projectID: page.projectID
        // Kept while another page shows: neither the page's list nor rebuilt.
        active: page.visible
        resting: !page.visible
    }

    // A new page starts at its header's top and stays there while its rows
    // and header settle (Upcoming's strip and a project's brief line grow the
    // header after the first layout), until the list is moved by the owner or
    // by a row being brought into view, and no longer than the settling takes.
    property bool holdsHeader: true
    Timer {
        id: headerHold
        interval: 600
        running: true
        onTriggered: page.holdsHeader = false
    }
    function keepHeader() {
        if (page.holdsHeader)
            KivLater.call(page, page.showHeader)
    }
    function showHeader() {
        // The very top, the strip above the header included (the view's
        // own "beginning" is the header's top edge). A hidden list is placed
        // when it shows again: moved now, it would make rows for nothing.
        if (page.holdsHeader && page.visible && !page.leaving)
            list.contentY = list.originY - list.topMargin
    }

    // Hidden (kept while another page shows), the list lets go of its rows'
    // items, which hold megabytes on a long page, and remembers the row at its
    // top; shown again, it takes them back at once, for where it shows now
    // and the store as it is, at that row: no frame shows it without them.
    // Letting go of the rows waits until the next page is on screen; shown
    // again before then, the list takes its rows anew all the same.
    property var keptPlace: null
    onVisibleChanged: {
        if (visible) {
            page.leaving = false
            page.letGo()
            page.takeRows()
        } else if (list.model !== null) {
            page.keptPlace = page.placeNow()
        }
    }
    ShownUntilDrawn {
        item: page
        onHeldChanged: if (!held) page.letGo()
    }
    function letGo() {
        if (list.model === null)
            return
        // Nothing kept for reuse either: a row kept back would show what
        // its task was when the list let go of it.
        list.reuseItems = false
        list.model = null
        list.reuseItems = true
    }
    function placeNow() {
        const at = list.indexAt(1, list.contentY + 1)
        const top = at >= 0 ? list.itemAtIndex(at) : null
        if (!top)
            return { key: "", offset: list.contentY - list.originY }
        return { key: rows.rowKey(at), offset: list.contentY - top.y }
    }
    function takeRows() {
        if (!page.visible || list.model !== null)
            return
        const place = page.keptPlace
        page.keptPlace = null
        // Brings the rows up to date before the list makes any of them.
        const at = place && place.key ? rows.rowOfKey(place.key) : rows.rowOfKey("")
        list.model = rows
        const waiting = page.waitingReveal
        page.waitingReveal = ""
        if (waiting.length > 0) {
            list.forceLayout()
            page.reveal(waiting)
            return
        }
        // Shown for somewhere else (the header is held), it starts at its top.
        if (!place || page.holdsHeader) {
            page.holdsHeader = true
            headerHold.restart()
            // The header as it is for where it shows now (Upcoming's strip
            // or a brief line may have just come), laid out before the list
            // is placed under it.
            if (list.headerItem)
                list.headerItem.ensurePolished()
            list.forceLayout()
            page.showHeader()
            return
        }
        list.forceLayout()
        if (at < 0) {
            list.contentY = list.originY + place.offset
            return
        }
        list.positionViewAtIndex(at, ListView.Beginning)
        const top = list.itemAtIndex(at)
        if (top)
            list.contentY = top.y + place.offset
    }

    // Left for another view, the list stays as it is until it hides (the
    // page switch follows the destination a turn later), and is placed when
    // it shows again.
    property bool leaving: false
    Connections {
        target: AppModel.page
        function onDestinationChanged() {
            page.waitingReveal = ""
            page.openAdd = ""
            page.openDivider = ""
            page.holdsHeader = true
            page.leaving = page.pageState.bodyNow() !== "list"
            headerHold.restart()
            page.keepHeader()
        }
    }

    // A task asked for while the list has no rows' items (a link opened from
    // another page) waits for them, until the page shows somewhere else.
    property string waitingReveal: ""
    Connections {
        target: AppModel.viewRequests
        // A row asked for that the list has not built: scroll to it; the keys
        // focus it a turn later.
        function onTaskRevealChanged() {
            if (list.model === null) {
                page.waitingReveal = AppModel.viewRequests.taskReveal.id
                return
            }
            page.reveal(AppModel.viewRequests.taskReveal.id)
        }
    }
    function reveal(taskID) {
        const index = rows.rowOfTask(taskID)
        if (index >= 0) {
            page.holdsHeader = false
            ListReveal.contain(list, index)
        }
    }

    // The rows in the item tree in the order the list shows them, once the
    // list has placed them (see ListVisualOrder).
    function restackSoon() { KivLater.call(page, page.restack) }
    function restack() { ListVisualOrder.restack(list) }

    // Brings the open add line with this key back into view once the rows
    // its last task changed are laid out.
    function followAdd(key) {
        list.forceLayout()
        const row = rows.rowOfKey(key)
        if (row >= 0) {
            page.holdsHeader = false
            ListReveal.contain(list, row)
        }
    }

    // Ctrl+N: the "Add task" line of the selected task's block (else the
    // page's first one) opens with the keyboard in it.
    Shortcut {
        sequence: StandardKey.New
        enabled: page.visible
        onActivated: {
            const from = AppModel.selection.selectedTask.length > 0 ? rows.rowOfTask(AppModel.selection.selectedTask) : 0
            const row = rows.addRowFrom(from)
            if (row < 0)
                return
            page.holdsHeader = false
            ListReveal.contain(list, row)
            // An open line keeps what is typed in it.
            page.openAdd = rows.rowKey(row)
        }
    }

    ListView {
        id: list
        objectName: "pageList"
        z: AppModel.selection.editingTask.length > 0 ? 1 : 0
        anchors.fill: parent
        // The strip above the header is the list's own margin: the header
        // scrolls away whole and leaves no empty band behind.
        topMargin: Tokens.toolbarHeight
        leftMargin: Tokens.pageInset
        // Every list (header included) stops at the readable width, flush left.
        rightMargin: Math.max(Tokens.pageInset, width - Tokens.pageInset - ListStyle.readableListWidth)
        // Room for the last row to scroll clear of the command bar and its sheet.
        bottomMargin: TalkStyle.pageClearance(Tokens.textScale) + AppModel.sidePane.sheetClearance
        clip: true
        focus: true
        reuseItems: true
        // Rows below the fold are made after the first frame (the view makes
        // its buffer across frames), so launch builds only the rows in sight.
        cacheBuffer: AppModel.windowState.firstFrameShown ? 400 : 0
        boundsBehavior: Flickable.StopAtBounds
        model: rows
        // No current item: the view would hand it the keyboard (away from an
        // open field) on every change of rows. The list keys move the selection.
        keyNavigationEnabled: false
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        // The list itself taking the keyboard counts as no row having it.
        property bool listKeysSurface: true
        T.ScrollBar.vertical: KivScrollBar {
            onPressedChanged: if (pressed) page.holdsHeader = false
        }
        onMovementStarted: page.holdsHeader = false
        onCountChanged: page.keepHeader()
        onContentHeightChanged: page.keepHeader()

        header: Column {
            width: list.width - list.leftMargin - list.rightMargin
            onHeightChanged: page.keepHeader()

            PageHeader {
                width: parent.width
                pageState: page.pageState
                title: page.title
            }

            // A project page's brief line.
            BriefLine {
                width: parent.width
                projectID: page.projectID
                visible: projectID !== ""
                height: visible ? implicitHeight : 0
            }

            // Upcoming's strip, loaded from its file when Upcoming first
            // shows; kept hidden on the other pages, so Upcoming shown again
            // does not make it anew.
            Loader {
                readonly property bool upcoming: page.kind === "upcoming"
                width: parent.width
                active: false
                visible: upcoming
                onUpcomingChanged: if (upcoming) active = true
                Component.onCompleted: {
                    setSource(Qt.resolvedUrl("UpcomingStrip.qml"), { listModel: rows })
                    active = upcoming
                }
            }

            PageEmptyResult {
                width: parent.width
                pageState: page.pageState
            }
        }

        // A label page's empty note, loaded from its file on a label page only.
        footer: Loader {
            width: list.width - list.leftMargin - list.rightMargin
            active: page.kind === "label" && rows.sourceEmpty
            Component.onCompleted: setSource(Qt.resolvedUrl("LabelEmptyState.qml"), { label: Qt.binding(() => page.label) })
        }

        delegate: Item {
            id: cell

            // A cell waiting in the reuse pool is hidden.
            property bool pooled: false
            visible: !pooled
            ListView.onPooled: pooled = true
            ListView.onReused: {
                pooled = false
                page.restackSoon()
            }
            // Assistive technology reads the cells in the item tree's order.
            onIndexChanged: page.restackSoon()
            // A row moved under a still pointer (rows came or went above it)
            // is no longer the one hovered, nor its tip shown.
            onYChanged: if (loader.item && loader.item.surface) loader.item.surface.forgetHover()
            Component.onCompleted: page.restackSoon()

            required property int index
            required property string kind
            required property string rowKey
            required property string taskID
            required property int depth
            required property string title
            required property string detail
            required property bool accent
            required property bool collapsed
            required property bool archived
            required property real gap
            required property string sectionID
            required property string projectID

            width: list.width - list.leftMargin - list.rightMargin
            // Until its row is made, a cell stands at a row's height, so the
            // list never takes empty cells for room to fill.
            height: loader.item ? loader.item.implicitHeight : ListStyle.rowHeight
            // A row being edited (and its pop-ups) draws over its neighbours.
            z: cell.taskID.length > 0 && cell.taskID === AppModel.selection.editingTask ? 1 : 0

            // Each part sets its own width from its cell: the loader takes
            // the part's size and leaves a task row its indent.
            Loader {
                id: loader
                sourceComponent: {
                    switch (cell.kind) {
                    case "task": return taskRow
                    case "context": return contextLine
                    case "day": return dayHeader
                    case "section": return sectionHeader
                    case "group": return groupHeader
                    case "divider": return divider
                    case "add": return inlineAdd
                    default: return gapRow
                    }
                }
            }

        }
    }

    // The rows' parts, declared once for the whole list rather than in every
    // cell. A part reads its cell's roles through its loader's parent; a part
    // being let go has no cell and reads nothing.
    Component {
        id: taskRow
        TaskRow {
            readonly property Item cell: parent ? parent.parent : null
            x: (cell?.depth ?? 0) * ListStyle.indentStep
            width: (cell?.width ?? 0) - x
            taskID: (cell?.taskID ?? "")
            showProject: page.rowsShowProject
            peers: function() { return rows.peersOf(cell.index) }
            listView: list
            rowIndex: (cell?.index ?? -1)
        }
    }

    Component {
        id: contextLine
        Text {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            objectName: "contextLine"
            leftPadding: ListStyle.contextLeading + (cell?.depth ?? 0) * ListStyle.indentStep
            topPadding: ListStyle.contextPadV
            bottomPadding: ListStyle.contextPadV
            text: (cell?.title ?? "")
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: ListStyle.contextFontSize * Tokens.textScale
            elide: Text.ElideRight
        }
    }

    Component {
        id: dayHeader
        SectionHeader {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            objectName: "daySectionHeader"
            title: (cell?.title ?? "")
        }
    }

    Component {
        id: sectionHeader
        ListSectionHeader {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            listModel: rows
            rowIndex: (cell?.index ?? -1)
            title: (cell?.title ?? "")
            count: (cell?.detail ?? "")
            collapsed: (cell?.collapsed ?? false)
            archived: (cell?.archived ?? false)
            sectionID: (cell?.sectionID ?? "")
            projectID: (cell?.projectID ?? "")
            editing: page.editingSection
            onEditRequested: (id) => page.editingSection = id
        }
    }

    Component {
        id: groupHeader
        SectionHeader {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            objectName: "groupSectionHeader"
            title: (cell?.title ?? "")
            trailing: Text {
                objectName: "groupCount"
                text: (cell?.detail ?? "")
                color: (cell?.accent ?? false) ? Tokens.accent : Tokens.secondaryInk
                font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
            }
        }
    }

    Component {
        id: divider
        AddSectionDivider {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            listModel: rows
            rowIndex: (cell?.index ?? -1)
            inserting: cell !== null && page.openDivider === cell.rowKey
            onOpenRequested: page.openDivider = cell.rowKey
            onCloseRequested: page.openDivider = ""
        }
    }

    Component {
        id: inlineAdd
        InlineAdd {
            id: addLine
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            listModel: rows
            rowIndex: (cell?.index ?? -1)
            projectID: (cell?.projectID ?? "")
            editing: cell !== null && page.openAdd === cell.rowKey
            onOpenRequested: page.openAdd = cell.rowKey
            onCloseRequested: page.openAdd = ""
            // The open line, and its preview as it grows, stay clear of the command bar.
            onImplicitHeightChanged: {
                if (!editing)
                    return
                const view = list, at = cell.index
                KivLater.call(addLine, () => ListReveal.contain(view, at))
            }
            // Each task added above the line pushes it down: it follows, so the
            // next one is never typed below the window.
            onAdded: page.followAdd(cell.rowKey)
        }
    }

    Component {
        id: gapRow
        Item {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            implicitHeight: (cell?.gap ?? 0)
        }
    }
}
