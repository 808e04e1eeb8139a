import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The Completed page: the completion history, newest first, one heading per
// day. Each row takes its completion back (when the task still exists and is
// completed) or opens the task; a secondary click offers the same.
FocusScope {
    id: page

    objectName: "completedPage"

    CompletedListModel {
        id: records
        // Kept while another page shows, it lets go of its rows.
        views: page.visible ? AppModel.pageViews : null
    }

    ListView {
        id: list
        objectName: "completedList"
        anchors.fill: parent
        // The strip above the header is the list's own margin: the header
        // scrolls away whole and leaves no empty band behind.
        topMargin: Tokens.toolbarHeight
        leftMargin: Tokens.pageInset
        // Stops at the readable width, flush left, as every list does.
        rightMargin: Math.max(Tokens.pageInset, width - Tokens.pageInset - ListStyle.readableListWidth)
        // Room for the last row to scroll clear of the command bar and its sheet.
        bottomMargin: TalkStyle.pageClearance(Tokens.textScale) + AppModel.sidePane.sheetClearance
        clip: true
        focus: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: records
        keyNavigationEnabled: false
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        property bool listKeysSurface: true
        T.ScrollBar.vertical: KivScrollBar {}

        header: Column {
            width: list.width - list.leftMargin - list.rightMargin

            ViewHeader {
                objectName: "completedHeader"
                width: parent.width
                title: "Completed"
                subtitle: records.subtitle
            }

            EmptyState {
                objectName: "completedEmptyState"
                visible: records.recordCount === 0
                width: parent.width
                height: visible ? implicitHeight : 0
                title: "Nothing completed yet"
                detail: "Finished tasks land here."
            }
        }

        delegate: Item {
            id: cell

            required property int index
            required property string kind
            required property string title
            required property string time
            required property string projectName
            required property bool canUncomplete

            width: list.width - list.leftMargin - list.rightMargin
            height: loader.item ? loader.item.implicitHeight : 0

            Loader {
                id: loader
                width: parent.width
                sourceComponent: cell.kind === "day" ? dayHeading : cell.kind === "record" ? recordRow : gap
            }

            Component {
                id: dayHeading
                SectionHeader {
                    objectName: "completedDayHeader"
                    title: cell.title
                }
            }

            Component {
                id: gap
                Item { implicitHeight: ListStyle.sectionGap }
            }

            Component {
                id: recordRow
                Item {
                    objectName: "completionRow"
                    implicitHeight: content.implicitHeight + 2 * ListStyle.completedRowPadV

                    Row {
                        id: content
                        y: ListStyle.completedRowPadV
                        width: parent.width
                        spacing: ListStyle.addSpacing

                        T.AbstractButton {
                            id: check
                            objectName: "uncompleteButton"
                            width: ListStyle.addGlyphBox
                            height: openRow.implicitHeight
                            enabled: cell.canUncomplete
                            focusPolicy: Qt.TabFocus
                            Accessible.name: "Uncomplete " + cell.title
                            onClicked: records.uncomplete(cell.index)
                            Glyph {
                                anchors.centerIn: parent
                                name: "checkmark.circle.fill"
                                size: ListStyle.bodyFontSize
                                color: Tokens.faintInk
                                opacity: check.enabled ? 1 : Tokens.disabledOpacity
                            }
                        }

                        T.AbstractButton {
                            id: open
                            objectName: "openCompleted"
                            width: parent.width - check.width - parent.spacing
                            implicitHeight: openRow.implicitHeight
                            focusPolicy: Qt.TabFocus
                            Accessible.name: "Open " + cell.title
                            onClicked: records.open(cell.index)

                            Row {
                                id: openRow
                                width: parent.width
                                spacing: ListStyle.addSpacing

                                Text {
                                    objectName: "completedTitle"
                                    width: parent.width - timeText.implicitWidth - ListStyle.completedProjectWidth
                                           - 2 * parent.spacing
                                    text: cell.title
                                    textFormat: Text.PlainText
                                    color: Tokens.ink
                                    font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                                    font.underline: open.visualFocus
                                    elide: Text.ElideRight
                                }
                                Text {
                                    id: timeText
                                    anchors.baseline: parent.children[0].baseline
                                    text: cell.time
                                    textFormat: Text.PlainText
                                    color: Tokens.faintInk
                                    font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                                }
                                Text {
                                    objectName: "completedProject"
                                    anchors.baseline: parent.children[0].baseline
                                    width: ListStyle.completedProjectWidth
                                    horizontalAlignment: Text.AlignRight
                                    text: cell.projectName
                                    textFormat: Text.PlainText
                                    color: Tokens.secondaryInk
                                    font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: Tokens.hairlineWidth
                        color: Tokens.hairline
                    }

                    KivContextMenu {
                        objectName: "completedContextMenu"
                        atPointer: true
                        // Made at the first opening: most rows' menus never open.
                        laterItems: Component {
                            Item {
                                KivMenuButton {
                                    objectName: "openTaskItem"
                                    text: "Open task"
                                    onTriggered: {
                                        const row = cell.index
                                        const target = records
                                        KivLater.call(page, () => target.open(row))
                                    }
                                }
                                KivMenuButton {
                                    objectName: "uncompleteItem"
                                    visible: cell.canUncomplete
                                    text: "Uncomplete"
                                    // After the menu has closed: the rows are rebuilt.
                                    onTriggered: {
                                        const row = cell.index
                                        const target = records
                                        KivLater.call(page, () => target.uncomplete(row))
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
