import QtQuick
import QiroDesign
import Qiro

// The page switch: the body the current page shows. The board layout of any
// page is the board workspace, the roadmap layout the roadmap workspace; in
// the calendar layout the day page; in the list layout a grouped list and
// every page without its own view is the collection list, while Upcoming, a
// project, a label, Labels and Completed have their own. The list keys work
// on every page.
FocusScope {
    id: content

    objectName: "pageContent"

    // Pages are made once the header state they are chosen by is complete.
    property bool ready: false
    // How long a page is kept hidden: moving between pages finds them made;
    // one left for longer lets go of itself (its rows hold megabytes) and is
    // made again when it next shows.
    property int keepHiddenMs: 60000
    Component.onCompleted: ready = true

    PageHeaderState {
        id: headerState
        views: AppModel.pageViews
    }

    ListKeys {
        page: AppModel.page
        capture: AppModel.capturePalette
        handoffs: AppModel.handoffs
        completion: AppModel.completion
        activity: AppModel.activityLog
        accountMenu: AppModel.accountMenu
        deletion: AppModel.taskDeletion
        sidePane: AppModel.sidePane
        selection: AppModel.selection
        store: AppModel.store
        pageEdits: AppModel.pageEdits
        fieldEdits: AppModel.fieldEdits
        requests: AppModel.viewRequests
        taskActions: AppModel.taskActions
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.pageBg
    }

    // Each kind of page is loaded from its file when it first becomes the
    // current one: a page named here would be loaded at start with all it
    // shows, though only the current page is on screen. Most are then kept:
    // shown again, a page only follows what changed meanwhile instead of
    // being made anew. A hidden page takes no pointer, keys or focus, its
    // inputs stay as they were, and its models rest until it shows again.
    QtObject {
        id: body

        readonly property string page: pageNow()
        // The page as the destination and the header state are now (the
        // binding above follows them a notification behind).
        function pageNow() {
            if (AppModel.page.destination.kind === "start")
                return "start"
            if (AppModel.page.destination.kind === "search")
                return "search"
            return headerState.body
        }
        // The inputs the pages take from the destination.
        readonly property string destinationProject: projectNow()
        function projectNow() {
            return AppModel.page.destination.kind === "project" ? AppModel.page.destination.id : ""
        }
        // A board's project: the Inbox's on the Inbox.
        readonly property string boardProject: AppModel.page.destination.kind === "project"
                                               || AppModel.page.destination.kind === "inbox"
                                               ? AppModel.page.pageProjectID() : ""
        // The board's and the roadmap's project as the header state last
        // chose that layout: the destination changes a turn before the page
        // does, and a board or roadmap being left would otherwise lay out the
        // next page's project meanwhile. Each is given to its page only once
        // it agrees with the destination: a page first made (with the
        // destination's project) or shown again before the header state's
        // news reaches this would otherwise take the last project for a
        // moment and be laid out twice.
        property string boardShows: ""
        property string roadmapShows: ""
        function describe() {
            if (headerState.layout === "board")
                body.boardShows = body.boardProject
            else if (headerState.layout === "roadmap")
                body.roadmapShows = body.destinationProject
        }
        Component.onCompleted: describe()
    }
    Connections {
        target: headerState
        function onChanged() { body.describe() }
    }

    // One kind of page: made when it first shows, then kept while hidden for
    // a while.
    component KeptPage: Loader {
        id: kept
        required property string kind
        required property url file
        // What the page is made with.
        property var settings: ({})
        // What it follows of where it shows, read as it is now: a page
        // shown again has it before it shows, so it takes its rows for where
        // it shows now rather than first for where it showed last.
        property var follows: null
        readonly property bool shown: body.page === kind
        anchors.fill: parent
        active: false
        // A page that follows where it shows is shown by `show`, once it
        // has followed; the others show with `shown`.
        visible: follows === null && shown
        enabled: shown
        focus: shown
        onShownChanged: show()
        Connections {
            target: content
            function onReadyChanged() { kept.show() }
        }
        function show() {
            if (follows) {
                if (shown)
                    follow()
                visible = shown
            }
            make()
        }
        function follow() {
            if (!item || !follows)
                return
            const now = follows()
            for (const name in now) {
                if (item[name] !== now[name])
                    item[name] = now[name]
            }
        }
        Timer {
            interval: content.keepHiddenMs
            running: kept.active && !kept.shown
            onTriggered: {
                kept.active = false
                AppModel.windowState.notePageLetGo()
            }
        }
        function make() {
            if (!shown || active || !content.ready)
                return
            const properties = Object.assign({ focus: true }, settings, follows ? follows() : {})
            setSource(file, properties)
            active = true
        }
    }

    // A page made each time it shows and let go when another shows: the
    // start page watches the keyboard while it exists, the search page keeps
    // a lookup of its own and takes the keyboard when made.
    component MadePage: Loader {
        required property string kind
        required property url file
        readonly property bool shown: body.page === kind
        anchors.fill: parent
        active: shown && content.ready
        visible: shown
        focus: shown
        Component.onCompleted: setSource(file, { focus: true })
    }

    MadePage {
        kind: "start"
        file: Qt.resolvedUrl("../start/StartPage.qml")
    }

    MadePage {
        kind: "search"
        file: Qt.resolvedUrl("../search/SearchView.qml")
    }

    KeptPage {
        id: board
        kind: "board"
        file: Qt.resolvedUrl("../boards/PageBoardWorkspace.qml")
        settings: ({ pageState: headerState, projectID: body.boardProject })
    }
    Binding {
        target: board.item
        when: board.shown && board.item !== null && body.boardShows === body.boardProject
        property: "projectID"
        value: body.boardShows
        restoreMode: Binding.RestoreNone
    }

    KeptPage {
        id: roadmap
        kind: "roadmap"
        file: Qt.resolvedUrl("../boards/RoadmapWorkspace.qml")
        settings: ({ pageState: headerState, projectID: body.destinationProject })
    }
    Binding {
        target: roadmap.item
        when: roadmap.shown && roadmap.item !== null && body.roadmapShows === body.destinationProject
        property: "projectID"
        value: body.roadmapShows
        restoreMode: Binding.RestoreNone
    }

    KeptPage {
        kind: "day"
        file: Qt.resolvedUrl("../dayplan/DayPage.qml")
        settings: ({ pageState: headerState })
    }

    KeptPage {
        kind: "labels"
        file: Qt.resolvedUrl("LabelsView.qml")
    }

    KeptPage {
        kind: "completed"
        file: Qt.resolvedUrl("CompletedView.qml")
    }

    KeptPage {
        id: list
        kind: "list"
        file: Qt.resolvedUrl("ListPage.qml")
        settings: ({ pageState: headerState })
        follows: () => ({
            kind: headerState.listPage,
            label: AppModel.page.destination.label,
            projectID: body.projectNow(),
            // Rows on their own project's page (Inbox included) need no project name.
            rowsShowProject: AppModel.page.destination.kind !== "project"
                             && AppModel.page.destination.kind !== "inbox"
        })
    }
    // While it shows, the list follows the destination and the header
    // state, each as soon as it changes (the destination a turn before the
    // header state). A list the destination leaves is not told where the
    // window goes: its rows stay as they are until it hides.
    Connections {
        target: headerState
        function onChanged() {
            if (body.pageNow() === list.kind)
                list.follow()
        }
    }
    Connections {
        target: AppModel.page
        function onDestinationChanged() {
            // The header state still tells the last page in this turn.
            if (list.shown && headerState.bodyNow() === list.kind)
                list.follow()
        }
    }
}
