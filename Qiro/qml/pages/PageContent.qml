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
    // shows, though only the current page is on screen.
    Loader {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        focus: true

        readonly property string page: {
            if (AppModel.page.destination.kind === "start")
                return "start"
            if (AppModel.page.destination.kind === "search")
                return "search"
            if (headerState.listPage !== "labels" && headerState.listPage !== "completed") {
                if (headerState.layout === "board")
                    return "board"
                if (headerState.layout === "roadmap")
                    return "roadmap"
                if (headerState.layout === "calendar")
                    return "day"
            }
            switch (headerState.listPage) {
            case "labels": return "labels"
            case "completed": return "completed"
            default: return "list"
            }
        }
        // The kind in the body: a new source replaces the page even when it
        // is the same file, so the same kind is never set again.
        property string shown
        onPageChanged: content.show(page)
        Component.onCompleted: content.show(page)
    }

    // Puts the page of that kind in the body, with the settings it takes
    // from the header state and the destination (kept as bindings).
    function show(page) {
        if (page === body.shown)
            return
        body.shown = page
        switch (page) {
        case "start":
            body.setSource(Qt.resolvedUrl("../start/StartPage.qml"), { focus: true })
            break
        case "search":
            body.setSource(Qt.resolvedUrl("../search/SearchView.qml"), { focus: true })
            break
        case "board":
            body.setSource(Qt.resolvedUrl("../boards/PageBoardWorkspace.qml"), {
                pageState: headerState,
                projectID: Qt.binding(() => {
                    AppModel.page.destination
                    return AppModel.page.pageProjectID()
                }),
                focus: true
            })
            break
        case "roadmap":
            body.setSource(Qt.resolvedUrl("../boards/RoadmapWorkspace.qml"), {
                pageState: headerState,
                projectID: Qt.binding(() => AppModel.page.destination.kind === "project" ? AppModel.page.destination.id : ""),
                focus: true
            })
            break
        case "day":
            body.setSource(Qt.resolvedUrl("../dayplan/DayPage.qml"), { pageState: headerState, focus: true })
            break
        case "labels":
            body.setSource(Qt.resolvedUrl("LabelsView.qml"), { focus: true })
            break
        case "completed":
            body.setSource(Qt.resolvedUrl("CompletedView.qml"), { focus: true })
            break
        default:
            body.setSource(Qt.resolvedUrl("ListPage.qml"), {
                pageState: headerState,
                kind: Qt.binding(() => headerState.listPage),
                label: Qt.binding(() => AppModel.page.destination.label),
                projectID: Qt.binding(() => AppModel.page.destination.kind === "project" ? AppModel.page.destination.id : ""),
                focus: true
            })
        }
    }
}
