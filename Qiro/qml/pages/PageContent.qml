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
        model: AppModel
    }

    ListKeys {
        model: AppModel
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.pageBg
    }

    Loader {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        focus: true
        sourceComponent: {
            if (AppModel.destination.kind === "start")
                return startPage
            if (AppModel.destination.kind === "search")
                return searchPage
            if (headerState.listPage !== "labels" && headerState.listPage !== "completed") {
                if (headerState.layout === "board")
                    return boardPage
                if (headerState.layout === "roadmap")
                    return roadmapPage
                if (headerState.layout === "calendar")
                    return dayPage
            }
            switch (headerState.listPage) {
            case "labels": return labelsPage
            case "completed": return completedPage
            default: return listPage
            }
        }
    }

    Component {
        id: startPage
        StartPage { focus: true }
    }

    Component {
        id: listPage
        ListPage {
            pageState: headerState
            kind: headerState.listPage
            label: AppModel.destination.label
            projectID: AppModel.destination.kind === "project" ? AppModel.destination.id : ""
            focus: true
        }
    }

    Component {
        id: boardPage
        PageBoardWorkspace {
            pageState: headerState
            projectID: {
                AppModel.destination
                return AppModel.pageProjectID()
            }
            focus: true
        }
    }

    Component {
        id: roadmapPage
        RoadmapWorkspace {
            pageState: headerState
            projectID: AppModel.destination.kind === "project" ? AppModel.destination.id : ""
            focus: true
        }
    }

    Component {
        id: dayPage
        DayPage {
            pageState: headerState
            focus: true
        }
    }

    Component {
        id: labelsPage
        LabelsView { focus: true }
    }

    Component {
        id: completedPage
        CompletedView { focus: true }
    }

    Component {
        id: searchPage
        SearchView { focus: true }
    }
}
