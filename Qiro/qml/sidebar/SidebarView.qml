import QtQuick
import QiroDesign
import Qiro
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// The left column of the main window, one scrolling column: the account
// button, the fixed destinations (Start, Search, Inbox, Today, Upcoming),
// FAVORITES (only with a favourite), FILTERS (Kiv's work first) and PROJECTS
// (the tree, the top-level drop zone while a project is dragged, the Archived
// group and the inline project editor). Every row shows its page through the
// model; the editors' and the drag's state is kept here.
Rectangle {
    id: root

    // The editors' state (what the menus and add buttons open).
    property string renamingProject
    property string renameDraft
    property bool addingProject: false
    property string newProjectName
    property string newProjectParent
    // The drag's current landing ({valid, target, placement, ...}) or null.
    property var projectLanding: null
    property bool addingFilter: false
    property string renamingFilter
    property string rename
    // The rename and filter name sheets, once opened.
    property QtObject renameSheet: null
    property QtObject filterSheet: null

    readonly property alias facts: facts
    readonly property string newProjectPlaceholder: {
        const parentName = newProjectParent.length > 0 ? AppModel.sidebar.projectName(newProjectParent) : ""
        return parentName.length > 0 ? "Sub-project of " + parentName : "Project name"
    }

    function destinationSelected(kind) {
        return AppModel.page.destination.kind === kind
    }

    function addNewProject() {
        if (AppModel.sidebar.addProjectFromSidebar(newProjectName, newProjectParent) !== "")
            closeProjectEditor()
    }
    function closeProjectEditor() {
        addingProject = false
        newProjectName = ""
        newProjectParent = ""
    }
    function openProjectEditor(parentID) {
        if (parentID.length > 0)
            newProjectName = ""
        newProjectParent = parentID
        addingProject = true
    }

    // A sheet made from its file at its first opening (and kept): loaded at
    // start, it would cost the launch.
    function madeSheet(file) {
        return KivOnUse.make(Qt.createComponent(file), root, { sidebar: root })
    }
    function openRenameSheet() {
        if (!renameSheet)
            renameSheet = madeSheet("RenameProjectSheet.qml")
        if (renameSheet)
            renameSheet.open()
    }
    function openFilterSheet() {
        if (!filterSheet)
            filterSheet = madeSheet("FilterNameSheet.qml")
        if (filterSheet)
            filterSheet.open()
    }

    function runProjectItem(key, projectID, name) {
        switch (key) {
        case "rename":
            renameDraft = name
            renamingProject = projectID
            openRenameSheet()
            break
        case "addSubproject": openProjectEditor(projectID); break
        case "moveToTopLevel": AppModel.sidebar.moveProjectToTopLevel(projectID); break
        case "archive": AppModel.sidebar.toggleProjectArchived(projectID); break
        case "activity": AppModel.activityLog.activityScope = "project:" + projectID; break
        case "export": DataFiles.exportProjectMarkdown(projectID); break
        case "duplicate": AppModel.sidebar.duplicateProject(projectID); break
        case "favorite": AppModel.sidebar.toggleProjectFavorite(projectID); break
        case "delete": DataFiles.confirmDeleteProject(projectID); break
        }
    }
    function runFilterItem(key, filterID, name) {
        switch (key) {
        case "favorite": AppModel.page.toggleSavedFilterFavorite(filterID); break
        case "rename":
            rename = name
            renamingFilter = filterID
            openFilterSheet()
            break
        case "edit": AppModel.sidebar.editSavedFilter(filterID); break
        case "delete": AppModel.sidebar.deleteSavedFilterUndoably(filterID); break
        }
    }

    objectName: "sidebarView"
    color: Tokens.background

    SidebarModel {
        id: facts
        views: AppModel.pageViews
    }

    // The project whose row is to scroll into view once it is made (a
    // project just created by a typed line); "" when none.
    property string revealPending: ""

    Connections {
        target: AppModel.viewRequests
        function onProjectRevealRequestChanged() {
            root.revealPending = ""
            root.revealPending = AppModel.viewRequests.revealedProject
        }
    }

    // The row last scrolled to for a reveal: it stays in view while the rows
    // around it settle (parts made on first use, counts, a list filled over
    // a few turns), until the person scrolls the sidebar or goes to a page.
    property Item revealedRow: null

    // Scrolls the sidebar so `row` is in view, and keeps it there.
    function reveal(row) {
        root.revealPending = ""
        root.revealedRow = row
        root.keepInView(row)
    }

    function keepInView(row) {
        column.forceLayout()
        const flick = scroll.contentItem
        // A little room around the row, so it does not sit on the edge.
        const room = NavigationStyle.sidebarSectionGap
        const top = row.mapToItem(flick.contentItem, 0, 0).y - room
        const bottom = row.mapToItem(flick.contentItem, 0, 0).y + row.height + room
        // The column's own height: the flickable's content height may not
        // have followed a change of the column yet.
        const end = Math.max(flick.contentHeight, column.y + column.height)
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(bottom - flick.height, end - flick.height))
    }

    Connections {
        target: column
        function onHeightChanged() {
            if (root.revealedRow)
                root.keepInView(root.revealedRow)
        }
    }
    Connections {
        target: scroll.contentItem
        function onMovementStarted() { root.revealedRow = null }
    }
    Connections {
        target: AppModel.page
        function onDestinationChanged() { root.revealedRow = null }
    }

    Connections {
        target: AppModel.sidebar
        function onDraggedProjectChanged() {
            if (AppModel.sidebar.draggedProject === "")
                root.projectLanding = null
        }
    }

    KivScrollView {
        id: scroll
        objectName: "sidebarScroll"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: column
            x: NavigationStyle.sidebarPadH
            width: scroll.availableWidth - 2 * NavigationStyle.sidebarPadH
            spacing: NavigationStyle.sidebarSectionGap
            bottomPadding: NavigationStyle.sidebarBottom

            Column {
                width: parent.width
                spacing: NavigationStyle.sidebarAccountGap

                AccountMenuButton { maxWidth: parent.width }

                Column {
                    objectName: "sidebarDestinations"
                    width: parent.width
                    spacing: NavigationStyle.sidebarRowGap
                    Accessible.role: Accessible.List
                    Accessible.name: "Destinations"

                    // Made while offered, kept while it fades out.
                    Loader {
                        width: parent.width
                        active: facts.showsStart || (item !== null && item.opacity > 0)
                        visible: active
                        sourceComponent: SidebarRow {
                            objectName: "sidebarStart"
                            visible: opacity > 0
                            // Fades in from nothing, as before it was made on use.
                            opacity: 0
                            Component.onCompleted: opacity = Qt.binding(() => facts.showsStart ? 1 : 0)
                            Behavior on opacity { enabled: !Tokens.reduceMotion; NumberAnimation { duration: Tokens.motionShort } }
                            title: "Start"
                            symbol: ""
                            selected: root.destinationSelected("start")
                            onClicked: AppModel.page.showPage("start")
                        }
                    }
                    SidebarRow {
                        width: parent.width
                        title: "Search"
                        symbol: "magnifyingglass"
                        selected: root.destinationSelected("search")
                        onClicked: AppModel.page.showPage("search")
                    }
                    Item {
                        width: parent.width
                        height: inboxRow.implicitHeight
                        Repeater {
                            model: AppModel.viewRequests.landedProject !== "" && AppModel.viewRequests.landedProject === facts.inboxID
                                   ? [AppModel.viewRequests.landingID] : []
                            LandingWash { objectName: "inboxWash"; width: inboxRow.width; height: inboxRow.height }
                        }
                        SidebarRow {
                            id: inboxRow
                            objectName: "sidebarInbox"
                            anchors.fill: parent
                            title: "Inbox"
                            symbol: "tray"
                            count: facts.inboxCount
                            selected: root.destinationSelected("inbox")
                            onClicked: AppModel.page.showPage("inbox")
                        }
                    }
                    SidebarRow {
                        objectName: "sidebarToday"
                        width: parent.width
                        title: "Today"
                        symbol: "calendar"
                        count: facts.todayCount
                        selected: root.destinationSelected("today")
                        onClicked: AppModel.page.showPage("today")
                    }
                    SidebarRow {
                        objectName: "sidebarUpcoming"
                        width: parent.width
                        title: "Upcoming"
                        symbol: "calendar.day.timeline.left"
                        selected: root.destinationSelected("upcoming")
                        onClicked: AppModel.page.showPage("upcoming")
                    }
                }
            }

            Column {
                objectName: "sidebarFavorites"
                width: parent.width
                visible: facts.hasFavorites
                spacing: NavigationStyle.sidebarRowGap

                Loader {
                    width: parent.width
                    active: facts.hasFavorites
                    sourceComponent: SidebarSectionHeader { title: "FAVORITES" }
                }
                Repeater {
                    model: facts.favoriteProjects
                    SidebarProjectItem { sidebar: root }
                }
                Repeater {
                    model: facts.favoriteFilters
                    SidebarFilterItem { sidebar: root }
                }
            }

            Column {
                objectName: "sidebarFilters"
                width: parent.width
                spacing: NavigationStyle.sidebarRowGap

                SidebarSectionHeader {
                    width: parent.width
                    title: "FILTERS"
                    addTip: "New filter"
                    onAddClicked: {
                        root.rename = ""
                        root.addingFilter = true
                        root.openFilterSheet()
                    }
                }
                Repeater {
                    model: facts.filters
                    SidebarFilterItem { sidebar: root }
                }
            }

            Column {
                objectName: "sidebarProjects"
                width: parent.width
                spacing: NavigationStyle.sidebarRowGap

                SidebarSectionHeader {
                    width: parent.width
                    title: "PROJECTS"
                    addTip: "New project"
                    onAddClicked: root.openProjectEditor("")
                }
                Repeater {
                    model: facts.projects
                    SidebarProjectItem { sidebar: root }
                }

                // Shown only while a project is dragged.
                Item {
                    objectName: "topLevelDropZone"
                    width: parent.width
                    height: Math.max(NavigationStyle.zoneHeight, zoneText.implicitHeight)
                    visible: AppModel.sidebar.draggedProject !== ""

                    Rectangle {
                        anchors.fill: parent
                        radius: NavigationStyle.rowRadius
                        color: "transparent"
                        border.width: Tokens.hairlineWidth
                        border.color: root.projectLanding && root.projectLanding.valid
                                      && root.projectLanding.placement === "root" ? Tokens.accent : Tokens.hairline
                    }
                    Text {
                        id: zoneText
                        anchors.centerIn: parent
                        text: "Move to top level"
                        textFormat: Text.PlainText
                        font.pixelSize: NavigationStyle.smallFont * Tokens.textScale
                        color: Tokens.secondaryInk
                    }
                    DropArea {
                        anchors.fill: parent
                        keys: ["com.fernwick.qiro.project"]
                        onEntered: (drag) => {
                            root.projectLanding = AppModel.sidebar.projectDropPlan("", drag.x, drag.y)
                            drag.accepted = root.projectLanding.valid
                        }
                        onPositionChanged: (drag) => {
                            root.projectLanding = AppModel.sidebar.projectDropPlan("", drag.x, drag.y)
                            drag.accepted = root.projectLanding.valid
                        }
                        onExited: root.projectLanding = null
                        onDropped: (drop) => {
                            if (AppModel.sidebar.dropProject("", drop.x, drop.y))
                                drop.acceptProposedAction()
                            root.projectLanding = null
                        }
                    }
                }

                // Closed at first; its open state is not kept across launches.
                // Made while there are archived projects.
                Loader {
                    width: parent.width
                    active: facts.hasArchived
                    visible: active
                    sourceComponent: KivDisclosure {
                        id: archived
                        objectName: "archivedGroup"
                        title: "Archived"
                        titleColor: Tokens.secondaryInk
                        titleSize: NavigationStyle.smallFont
                        spacing: NavigationStyle.sidebarRowGap
                        contentSpacing: NavigationStyle.sidebarRowGap
                        header.objectName: "archivedHeader"
                        // A click leaves the keyboard with the list; Tab still reaches it.
                        header.focusPolicy: Qt.TabFocus
                        header.leftPadding: NavigationStyle.sectionPadH
                        header.topPadding: NavigationStyle.rowPadV
                        header.bottomPadding: NavigationStyle.rowPadV

                        Repeater {
                            model: archived.expanded ? facts.archivedProjects : null
                            SidebarProjectItem { sidebar: root }
                        }
                    }
                }

                // Made while open, from its file: named here it would load at start.
                Loader {
                    width: parent.width
                    active: root.addingProject
                    Component.onCompleted: setSource(Qt.resolvedUrl("ProjectNameEditor.qml"), { sidebar: root })
                }
            }
        }
    }
}
