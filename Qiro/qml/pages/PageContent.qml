import QtQuick
import QiroDesign
import Qiro

// The page switch: the body the current page shows. A grouped list and every
// page without its own view (the board, calendar and roadmap layouts
// included, until those land) is the collection list; Upcoming, a project, a
// label, Labels and Completed have their own. The list keys work while a list
// page is shown.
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
            switch (headerState.listPage) {
            case "labels": return labelsPage
            case "completed": return completedPage
            default: return listPage
            }
        }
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
        id: labelsPage
        LabelsView { focus: true }
    }

    Component {
        id: completedPage
        CompletedView { focus: true }
    }
}
