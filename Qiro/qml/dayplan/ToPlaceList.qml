import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The To place list beside the day grid: the tasks of the page still without
// a time on the shown day (overdue and due, or undated), the day's calendar
// entries on the Today page, and how many tasks are on the day. A task block
// dragged off the grid and dropped here leaves the day (one Undo step).
Rectangle {
    id: plan

    required property DayPageModel pageModel
    // Drawn as a still image: the rows from the top, no scrolling, no drop target.
    property bool isSnapshot: false
    readonly property ToPlaceListModel rows: pageModel.toPlace
    readonly property alias rowList: list

    objectName: "toPlaceList"
    color: Tokens.background

    Hairline {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Tokens.hairlineWidth
    }

    Column {
        id: column
        anchors.fill: parent

        // Header: the title menu, the counter and the plan toggle.
        Item {
            width: column.width
            height: DayPlanStyle.headerTop + Math.max(titleMenu.implicitHeight, DayPlanStyle.toggleSize)
                    + DayPlanStyle.listHeaderBottom

            KivMenu {
                id: titleMenu
                objectName: "toPlaceTitle"
                x: DayPlanStyle.inset - leftPadding
                y: DayPlanStyle.headerTop
                text: plan.rows.title
                font.pixelSize: DayPlanStyle.listTitleFont
                font.weight: Font.DemiBold
                trailingGlyph: "chevron.down"
                ToolTip.text: "Show due or undated tasks"
                ToolTip.visible: hovered
                ToolTip.delay: 600

                items: Component {
                    KivMenuHolder {
                        KivMenuButton {
                            objectName: "toPlaceDue"
                            text: "Due today"
                            onTriggered: AppModel.dayPlanner.planShowsUndated = false
                        }
                        KivMenuButton {
                            objectName: "toPlaceUndated"
                            text: "No date"
                            onTriggered: AppModel.dayPlanner.planShowsUndated = true
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: DayPlanStyle.inset
                anchors.verticalCenter: titleMenu.verticalCenter
                spacing: DayPlanStyle.rowGap

                Text {
                    objectName: "toPlaceCounter"
                    visible: plan.rows.left >= 1
                    height: DayPlanStyle.counterHeight
                    verticalAlignment: Text.AlignVCenter
                    text: Counted.number(plan.rows.left) + " left"
                    color: Tokens.secondaryInk
                    font.pixelSize: DayPlanStyle.lineFont
                }
                PlanToggle {}
            }
        }

        Hairline { width: column.width }

        // Hidden, the page lets go of its rows.
        ModelWhileShown {
            view: list
            model: plan.rows
        }

        ListView {
            id: list
            objectName: "toPlaceRows"
            width: column.width
            height: column.height - y - footer.height - Tokens.hairlineWidth
            clip: true
            topMargin: DayPlanStyle.listPadV
            bottomMargin: DayPlanStyle.listPadV
            boundsBehavior: Flickable.StopAtBounds
            interactive: !plan.isSnapshot
            reuseItems: true
            // Rows are made as they come into sight, none ahead below the
            // fold: the page's model follows the next page's tasks before
            // this page goes, and a row still being made for a place the
            // rows no longer have can no longer be called off; it would stay
            // for the life of the window.
            cacheBuffer: 0
            // One Tab stop whose rows the arrows walk (the list keys); no
            // current item, which would take the keyboard on every change.
            property bool listKeysSurface: true
            keyNavigationEnabled: false
            currentIndex: -1
            onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1

            // The holder takes the height, so the text's own height is never
            // bound to itself.
            header: Item {
                // Room below before a calendar group that may follow.
                height: emptyText.visible ? emptyText.implicitHeight + DayPlanStyle.listPadV * 2 : 0
                Text {
                    id: emptyText
                    objectName: "toPlaceEmpty"
                    x: DayPlanStyle.inset
                    visible: plan.rows.empty
                    text: "Nothing to place."
                    color: Tokens.secondaryInk
                    font.pixelSize: DayPlanStyle.bodyFont
                }
            }

            delegate: Item {
                id: cell
                required property string kind
                required property string text
                required property string detail
                required property string taskID
                required property bool overdue
                x: DayPlanStyle.inset
                width: list.width - 2 * DayPlanStyle.inset
                height: kind === "section" ? sectionTitle.implicitHeight + DayPlanStyle.sectionTop
                      : kind === "task" ? (row.item ? row.item.implicitHeight : 0) + DayPlanStyle.rowSpacing
                      : kind === "sectionEnd" ? DayPlanStyle.sectionBottom
                      : kind === "calendarHeader" ? (header.item ? header.item.implicitHeight : 0)
                      : (entry.item ? entry.item.implicitHeight : 0) + 2 * DayPlanStyle.calendarRowPad

                // A cell makes only what its kind shows.
                Text {
                    id: sectionTitle
                    visible: cell.kind === "section"
                    text: cell.text
                    textFormat: Text.PlainText
                    color: cell.overdue ? Tokens.forPriority(1, Tokens.dark) : Tokens.secondaryInk
                    font.pixelSize: DayPlanStyle.sectionFont
                    font.weight: Font.DemiBold
                    font.letterSpacing: DayPlanStyle.sectionTracking
                }
                PartOnUse {
                    id: row
                    host: cell
                    active: cell.kind === "task"
                    sourceComponent: TaskRow {
                        width: cell.width
                        taskID: cell.taskID
                        showProject: true
                        calendarRail: true
                        isSnapshot: plan.isSnapshot
                    }
                }
                PartOnUse {
                    id: header
                    host: cell
                    active: cell.kind === "calendarHeader"
                    sourceComponent: SectionHeader {
                        width: cell.width
                        title: "Calendar"
                    }
                }
                PartOnUse {
                    id: entry
                    host: cell
                    active: cell.kind === "calendarEntry"
                    sourceComponent: Column {
                        y: DayPlanStyle.calendarRowPad
                        width: cell.width
                        spacing: DayPlanStyle.lineInsetV
                        Text {
                            width: parent.width
                            text: cell.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.ink
                            font.pixelSize: DayPlanStyle.bodyFont
                        }
                        Text {
                            width: parent.width
                            text: cell.detail
                            textFormat: Text.PlainText
                            color: Tokens.secondaryInk
                            font.pixelSize: DayPlanStyle.bodyFont
                        }
                    }
                }
            }
        }

        Hairline { width: column.width }

        Item {
            id: footer
            width: column.width
            height: footerText.implicitHeight + 2 * DayPlanStyle.footerPadV
            Text {
                id: footerText
                objectName: "toPlaceFooter"
                x: DayPlanStyle.inset
                anchors.verticalCenter: parent.verticalCenter
                text: Counted.number(plan.rows.placed) + " on your day"
                color: Tokens.secondaryInk
                font.pixelSize: DayPlanStyle.bodyFont
                opacity: plan.rows.placed > 0 ? 1 : 0
                Accessible.ignored: plan.rows.placed === 0
            }
        }
    }

    // A task block dragged off the grid leaves the day.
    DropArea {
        objectName: "toPlaceDrop"
        anchors.fill: parent
        enabled: !plan.isSnapshot
        keys: ["com.fernwick.qiro.day-block"]
        onDropped: (drop) => {
            if (plan.pageModel.dropOnList(AppModel.dayPlanner.draggedDayBlock))
                drop.acceptProposedAction()
        }
    }
}
