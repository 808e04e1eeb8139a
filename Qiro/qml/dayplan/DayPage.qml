import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The calendar layout of a page: one day with its header, the calendar line
// (Today) or the day navigation (other pages), the tasks waiting on the
// owner and the hour grid; beside it the To place list, built on its first
// showing and afterwards only moved out while hidden.
FocusScope {
    id: page

    required property PageHeaderState pageState
    // Drawn as a still image: no scrolling (the column from its top, at its
    // full height, clipped), a still grid and a list without a drop target.
    property bool isSnapshot: false
    readonly property bool planShown: !AppModel.page.planHidden && !AppModel.sidePane.paneShown
    property bool planBuilt: planShown
    readonly property real planInset: planShown ? dayModel.planWidth : 0
    // The inset as drawn: only the plan's own toggle animates; a window
    // resize (and the first layout) applies at once.
    property real shownInset: planInset
    Behavior on shownInset {
        NumberAnimation { duration: page.motion; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0, 0, 1, 1, 1] }
    }
    readonly property alias dayModel: dayModel

    objectName: "dayPage"
    clip: true

    onPlanShownChanged: if (planShown) planBuilt = true
    onWidthChanged: dayModel.noteWidth(width)
    Component.onCompleted: dayModel.noteWidth(width)
    // The page's model goes first when the page goes: the To place list lets
    // go of its rows before, or a row still being made below the fold could no
    // longer be called off and would stay for the life of the window.
    Component.onDestruction: if (planLoader.item) planLoader.item.rowList.model = null

    DayPageModel {
        id: dayModel
        views: AppModel.pageViews
        active: page.visible
        resting: !page.visible
    }

    readonly property int motion: Tokens.reduceMotion ? 0 : DayPlanStyle.toggleDuration

    Flickable {
        id: scroller
        objectName: "dayPageScroll"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: page.width - page.shownInset
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: !page.isSnapshot
        T.ScrollBar.vertical: KivScrollBar { visible: !page.isSnapshot }
        Binding on contentY {
            when: page.isSnapshot
            value: 0
        }

        Column {
            id: column
            width: scroller.width

            Item { width: 1; height: DayPlanStyle.headerTop }

            PageHeader {
                x: DayPlanStyle.inset
                width: column.width - 2 * DayPlanStyle.inset
                pageState: page.pageState
                title: {
                    // A rename keeps the destination: the revision follows it.
                    AppModel.page.destination
                    AppModel.rowInputs.rowRevision
                    return AppModel.page.pageTitle()
                }
                date: dayModel.dateText
            }

            // Today: the calendar's status line.
            Item {
                visible: dayModel.kind === "today"
                width: column.width
                height: visible ? calendarLine.implicitHeight + 2 * DayPlanStyle.lineInsetV : 0
                Text {
                    id: calendarLine
                    objectName: "dayCalendarLine"
                    x: DayPlanStyle.inset
                    y: DayPlanStyle.lineInsetV
                    width: parent.width - 2 * DayPlanStyle.inset
                    text: dayModel.calendarLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.faintInk
                    font.pixelSize: DayPlanStyle.lineFont
                }
            }

            // Other pages: move between days (loaded only there).
            Loader {
                active: dayModel.kind !== "today"
                visible: active
                width: column.width
                height: item ? item.implicitHeight : 0
                Component.onCompleted: setSource("DayNavigation.qml", {dayModel: dayModel})
            }

            Loader {
                x: DayPlanStyle.inset
                width: column.width - 2 * DayPlanStyle.inset
                active: dayModel.kind === "project"
                visible: active
                Component.onCompleted: setSource("../boards/BriefLine.qml", {
                    projectID: Qt.binding(() => dayModel.kind === "project" ? AppModel.page.destination.id : "")
                })
            }

            PageEmptyResult {
                x: DayPlanStyle.inset
                width: column.width - 2 * DayPlanStyle.inset
                pageState: page.pageState
            }

            // Made off the frame, with only the rows in the scroller's view.
            // Let go while the page is hidden, once the next page is drawn:
            // shown again, its rows are made anew rather than all brought up
            // to date at once.
            ShownUntilDrawn {
                id: pageHeld
                item: page
            }
            Loader {
                id: waitingLoader
                x: DayPlanStyle.inset
                width: column.width - 2 * DayPlanStyle.inset
                asynchronous: true
                active: dayModel.waiting.length > 0 && pageHeld.held
                visible: active
                Component.onCompleted: setSource("WaitingSection.qml", {
                    taskIDs: Qt.binding(() => dayModel.waiting),
                    scroller: scroller,
                    contentTop: Qt.binding(() => waitingLoader.y)
                })
            }

            DayCanvas {
                id: canvas
                x: DayPlanStyle.inset
                width: column.width - 2 * DayPlanStyle.inset
                height: DayPlanStyle.canvasHeight
                pageModel: dayModel
                snapshot: page.isSnapshot
                scroller: scroller
                focus: true
                onRevealRequested: (y, h) => {
                    const top = canvas.y + y
                    if (top < scroller.contentY)
                        scroller.contentY = top
                    else if (top + h > scroller.contentY + scroller.height)
                        scroller.contentY = Math.min(top + h - scroller.height, scroller.contentHeight - scroller.height)
                }
            }

            Item { width: 1; height: DayPlanStyle.canvasBottom }
        }
    }

    Loader {
        id: planLoader
        objectName: "toPlaceLoader"
        active: page.planBuilt
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: dayModel.planWidth
        x: page.width - page.shownInset
        enabled: page.planShown
        Accessible.ignored: !page.planShown
        sourceComponent: ToPlaceList {
            pageModel: dayModel
            isSnapshot: page.isSnapshot
        }
    }
}
