import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The panel's main page: who and mark (when the page has Kiv's work or one
// of them is set), the filters, the view controls, and the saved-filter row.
// Rows that do not apply to the page are left out, never disabled.
Column {
    id: page

    required property Item overlay
    required property var panelModel
    readonly property var facts: overlay.facts

    objectName: "filtersMainPage"
    width: parent ? parent.width : 0

    component Divider: Rectangle {
        width: page.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    // MARK: Who and mark
    Column {
        objectName: "whoSection"
        width: parent.width
        visible: page.facts.showsWho === true

        Item { width: 1; height: NavigationStyle.panelPadV }
        Row {
            x: NavigationStyle.panelPadH
            width: parent.width - 2 * NavigationStyle.panelPadH
            spacing: NavigationStyle.choiceSpacing

            Text {
                width: NavigationStyle.whoLabelWidth
                anchors.verticalCenter: parent.verticalCenter
                text: "Who"
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                color: Tokens.secondaryInk
            }
            Rectangle {
                width: parent.width - NavigationStyle.whoLabelWidth - parent.spacing
                height: whoRow.implicitHeight + 2 * NavigationStyle.controlPad
                radius: NavigationStyle.chipRadius
                color: Tokens.deepBackground
                Row {
                    id: whoRow
                    x: NavigationStyle.controlPad
                    y: NavigationStyle.controlPad
                    width: parent.width - 2 * NavigationStyle.controlPad
                    spacing: NavigationStyle.segmentSpacing
                    Repeater {
                        model: [{ who: "all", title: "All" }, { who: "mine", title: "Mine" }, { who: "kiv", title: "Kiv" }]
                        PanelSegment {
                            required property var modelData
                            objectName: "who_" + modelData.who
                            width: (whoRow.width - 2 * whoRow.spacing) / 3
                            text: modelData.title
                            robot: modelData.who === "kiv"
                            count: modelData.who === "kiv" && page.facts.agentCount > 0 ? String(page.facts.agentCount) : ""
                            selected: page.facts.who === modelData.who
                            Accessible.name: modelData.title + " tasks"
                            Accessible.description: count
                            onClicked: page.panelModel.setWho(modelData.who)
                        }
                    }
                }
            }
        }
        Row {
            x: NavigationStyle.panelPadH
            topPadding: NavigationStyle.panelPadV
            bottomPadding: NavigationStyle.panelPadV
            spacing: NavigationStyle.markSpacing
            FilterChip {
                objectName: "mark_needsYou"
                text: "Needs you"
                padH: NavigationStyle.markChipPadH
                chipHeight: NavigationStyle.markChipHeight
                selected: page.facts.mark === "needsYou"
                count: page.facts.needsYouCount > 0 ? String(page.facts.needsYouCount) : ""
                countColor: Tokens.accent
                leading: Component {
                    Item {
                        width: NavigationStyle.markDot + 2
                        height: NavigationStyle.markDot
                        Rectangle {
                            anchors.centerIn: parent
                            width: NavigationStyle.markDot
                            height: NavigationStyle.markDot
                            radius: width / 2
                            color: Tokens.accent
                        }
                    }
                }
                onClicked: page.panelModel.toggleMark("needsYou")
            }
            FilterChip {
                objectName: "mark_waiting"
                visible: page.facts.who !== "mine"
                text: "Waiting"
                padH: NavigationStyle.markChipPadH
                chipHeight: NavigationStyle.markChipHeight
                selected: page.facts.mark === "waiting"
                count: page.facts.waitingCount > 0 ? String(page.facts.waitingCount) : ""
                countColor: Tokens.secondaryInk
                leading: Component {
                    Item {
                        width: NavigationStyle.waitingRobotFrame - 3
                        height: NavigationStyle.waitingRobotFrame
                        RobotGlyph {
                            x: -3
                            width: NavigationStyle.waitingRobotFrame
                            height: NavigationStyle.waitingRobotFrame
                            face: RobotGlyph.Waiting
                            priority: 4
                            size: NavigationStyle.robotSize
                            dotGround: Tokens.deepBackground
                        }
                    }
                }
                onClicked: page.panelModel.toggleMark("waiting")
            }
        }
        Divider {}
    }

    // MARK: Filters
    Column {
        objectName: "filterSection"
        x: NavigationStyle.panelPadH
        width: parent.width - 2 * NavigationStyle.panelPadH
        topPadding: NavigationStyle.panelPadV
        bottomPadding: NavigationStyle.panelPadV
        spacing: NavigationStyle.panelStackSpacing

        Row {
            objectName: "dateRow"
            visible: page.facts.allowsDate === true
            spacing: NavigationStyle.chipRowSpacing
            Repeater {
                model: [{ date: "overdue", title: "Overdue" }, { date: "today", title: "Today" },
                        { date: "week", title: "This week" }, { date: "undated", title: "No date" }]
                FilterChip {
                    required property var modelData
                    objectName: "date_" + modelData.date
                    text: modelData.title
                    selected: page.facts.date === modelData.date
                    onClicked: page.panelModel.toggleDate(modelData.date)
                }
            }
        }
        Row {
            objectName: "priorityRow"
            spacing: NavigationStyle.chipRowSpacing
            Repeater {
                model: [1, 2, 3, 4]
                FilterChip {
                    required property int modelData
                    objectName: "priority_" + modelData
                    text: "P" + modelData
                    fixedWidth: NavigationStyle.priorityChipWidth
                    textColor: modelData === 4 ? Tokens.secondaryInk : Tokens.forPriority(modelData, Tokens.dark)
                    selected: page.facts.priorities !== undefined && page.facts.priorities.indexOf(modelData) >= 0
                    Accessible.name: "Priority " + modelData
                    onClicked: page.panelModel.togglePriority(modelData)
                }
            }
        }
        ChooserRow {
            objectName: "projectRow"
            width: parent.width
            visible: page.facts.allowsProject === true
            title: "Project"
            value: page.facts.projectValue || ""
            active: page.facts.projectActive === true
            onOpened: page.overlay.openChooser("Project")
        }
        ChooserRow {
            objectName: "labelRow"
            width: parent.width
            title: "Label"
            value: page.facts.labelValue || ""
            active: page.facts.labelActive === true
            onOpened: page.overlay.openChooser("Label")
        }
    }
    Divider {}

    // MARK: View
    Column {
        objectName: "viewSection"
        x: NavigationStyle.panelPadH
        width: parent.width - 2 * NavigationStyle.panelPadH
        topPadding: NavigationStyle.panelPadV
        bottomPadding: NavigationStyle.panelPadV
        spacing: NavigationStyle.panelStackSpacing

        Column {
            objectName: "layoutBlock"
            width: parent.width
            visible: page.facts.layoutChoices !== undefined && page.facts.layoutChoices.length > 0
            spacing: NavigationStyle.panelStackSpacing
            Text {
                text: "Layout"
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                color: Tokens.secondaryInk
            }
            Rectangle {
                width: parent.width
                height: layoutRow.implicitHeight + 2 * NavigationStyle.controlPad
                radius: NavigationStyle.chipRadius
                color: Tokens.deepBackground
                Row {
                    id: layoutRow
                    x: NavigationStyle.controlPad
                    y: NavigationStyle.controlPad
                    width: parent.width - 2 * NavigationStyle.controlPad
                    spacing: NavigationStyle.segmentSpacing
                    Repeater {
                        model: page.facts.layoutChoices || []
                        PanelSegment {
                            required property string modelData
                            readonly property string capitalised: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                            objectName: "layout_" + modelData
                            width: (layoutRow.width - (page.facts.layoutChoices.length - 1) * layoutRow.spacing)
                                   / page.facts.layoutChoices.length
                            segmentHeight: NavigationStyle.layoutSegmentHeight
                            text: capitalised
                            selected: page.facts.layout === modelData
                            Accessible.name: capitalised + " layout"
                            onClicked: page.panelModel.setLayout(modelData)
                        }
                    }
                }
            }
        }
        ChooserRow {
            objectName: "groupRow"
            width: parent.width
            visible: page.facts.allowsGrouping === true && page.facts.isKivWork !== true
            title: "Group by"
            value: page.facts.grouping || ""
            active: page.facts.groupingActive === true
            onOpened: page.overlay.openChooser("Group by")
        }
        Row {
            objectName: "sortRow"
            width: parent.width
            visible: page.facts.allowsSorting === true
            spacing: NavigationStyle.panelStackSpacing
            ChooserRow {
                width: parent.width - (direction.visible ? direction.width + parent.spacing : 0)
                title: "Sort"
                value: page.facts.sort || ""
                active: page.facts.sortActive === true
                onOpened: page.overlay.openChooser("Sort")
            }
            T.AbstractButton {
                id: direction
                objectName: "sortDirection"
                visible: page.facts.sortActive === true
                width: NavigationStyle.directionWidth
                height: NavigationStyle.directionHeight
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: page.facts.descending ? "Sort descending" : "Sort ascending"
                onClicked: page.panelModel.toggleDescending()
                background: Rectangle {
                    radius: NavigationStyle.chipRadius
                    color: direction.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity) : "transparent"
                    border.width: direction.visualFocus ? Tokens.hairlineWidth : 0
                    border.color: Tokens.accent
                }
                contentItem: Item {
                    Glyph {
                        objectName: "sortDirectionGlyph"
                        anchors.centerIn: parent
                        name: page.facts.descending ? "arrow.down" : "arrow.up"
                        size: NavigationStyle.panelFont
                        color: Tokens.secondaryInk
                    }
                }
            }
        }
        Row {
            objectName: "completedRow"
            width: parent.width
            height: NavigationStyle.toggleHeight
            visible: page.facts.isKivWork !== true
            spacing: NavigationStyle.chipLabelSpacing
            Rectangle {
                visible: page.facts.completed === true
                objectName: "completedDot"
                width: NavigationStyle.activeDot
                height: NavigationStyle.activeDot
                radius: width / 2
                color: Tokens.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            KivToggle {
                objectName: "completedToggle"
                width: parent.width - (page.facts.completed === true ? NavigationStyle.activeDot + parent.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: "Completed tasks"
                checked: page.facts.completed === true
                onToggled: page.panelModel.setCompleted(checked)
            }
        }
    }
    Divider {}

    // MARK: Saved filter
    Item {
        objectName: "savedFilterRow"
        x: NavigationStyle.panelPadH
        width: parent.width - 2 * NavigationStyle.panelPadH
        height: NavigationStyle.savedRowHeight

        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: !page.overlay.naming
            spacing: NavigationStyle.choiceSpacing
            Text {
                objectName: "savesAutomatically"
                visible: page.facts.savedFilterPage === true
                anchors.verticalCenter: parent.verticalCenter
                text: "Changes save automatically"
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                color: Tokens.secondaryInk
            }
            PanelTextButton {
                objectName: "saveAsFilter"
                visible: page.facts.savedFilterPage !== true
                anchors.verticalCenter: parent.verticalCenter
                text: "Save as filter"
                onClicked: page.overlay.naming = true
            }
        }
        PanelTextButton {
            objectName: "resetAll"
            visible: !page.overlay.naming
            textColor: Tokens.ink
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Reset all"
            enabled: page.facts.hasActiveFilters === true
            onClicked: page.panelModel.resetAll()
        }

        Row {
            visible: page.overlay.naming
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: NavigationStyle.choiceSpacing
            T.TextField {
                id: nameField
                implicitHeight: contentHeight + topPadding + bottomPadding
                objectName: "filterNameInput"
                width: parent.width - saveButton.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: "Filter name"
                placeholderTextColor: Tokens.faintInk
                color: Tokens.ink
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                Accessible.name: "Saved filter name"
                text: page.overlay.filterName
                onTextEdited: page.overlay.filterName = text
                onVisibleChanged: if (visible) forceActiveFocus()

                KivPlaceholder {}
                Keys.onReturnPressed: page.save()
                Keys.onEnterPressed: page.save()
                Keys.onEscapePressed: (event) => {
                    page.overlay.naming = false
                    page.overlay.filterName = ""
                    event.accepted = true
                }
            }
            PanelTextButton {
                id: saveButton
                objectName: "saveFilter"
                anchors.verticalCenter: parent.verticalCenter
                text: "Save"
                enabled: page.overlay.filterName.trim().length > 0
                onClicked: page.save()
            }
        }
    }

    function save() {
        if (!page.panelModel.saveAsFilter(page.overlay.filterName))
            return
        page.overlay.filterName = ""
        page.overlay.naming = false
    }
}
