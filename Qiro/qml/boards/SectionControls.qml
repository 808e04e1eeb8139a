import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The header of one project section, on a board column (compact: 34 high)
// and over a section group of the project's list (collapsible). The name is
// renamed in place (Return saves and closes, even blank; Escape closes;
// losing focus does neither), the menu moves, archives, restores and deletes,
// and the whole header drags onto another header to reorder sections. The
// "No section" placeholder has no menu; it and archived sections start a
// drag nobody accepts.
Item {
    id: header

    required property string sectionID
    required property string projectID
    property string name
    property bool archived: false
    property bool collapsed: false
    // -1: no number.
    property int count: -1
    property bool compact: false
    property bool collapsible: false
    property int needsYou: 0
    // The section being renamed, shared by all headers of one board or list.
    property string editing: ""
    signal editRequested(string sectionID)

    readonly property bool placeholder: sectionID === projectID
    readonly property bool renaming: editing !== "" && editing === sectionID
    readonly property color inkColor: archived ? Tokens.secondaryInk : Tokens.ink

    objectName: "sectionControls_" + sectionID
    implicitHeight: compact ? BoardStyle.compactHeaderHeight : row.implicitHeight + 2 * BoardStyle.headerPadV

    Row {
        id: row
        // The room left of the trailing parts for the name or its field.
        readonly property real room: width - trailing.width - spacing * 2
                                     - (header.collapsible ? BoardStyle.chevronWidth + spacing : 0)
        x: 0
        y: header.compact ? (header.height - height) / 2 : BoardStyle.headerPadV
        width: parent.width
        height: Math.max(BoardStyle.chevronHeight, nameText.implicitHeight,
                         fieldPart.item ? fieldPart.item.implicitHeight : 0)
        spacing: BoardStyle.headerSpacing

        // Only a list's headers collapse: a board's never make the chevron.
        PartOnUse {
            host: row
            before: nameText
            active: header.collapsible
            sourceComponent: T.AbstractButton {
                id: chevron
                objectName: "sectionCollapse"
                visible: header.collapsible
                width: BoardStyle.chevronWidth
                height: BoardStyle.chevronHeight
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                Accessible.name: (header.collapsed ? "Expand " : "Collapse ") + header.name
                onClicked: AppModel.boards.toggleSectionCollapsed(header.sectionID)
                Glyph {
                    anchors.centerIn: parent
                    name: header.collapsed ? "chevron.right" : "chevron.down"
                    size: BoardStyle.chevronSize
                    color: Tokens.secondaryInk
                }
            }
        }

        Text {
            id: nameText
            objectName: "sectionName"
            visible: !header.renaming
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.room)
            text: header.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: BoardStyle.nameSize * Tokens.textScale
            font.weight: Font.DemiBold
            color: header.inkColor
        }

        // The name field, made at the first rename and kept after; its
        // font is smaller than the name's, so the row is as high without it.
        PartOnUse {
            id: fieldPart
            host: row
            before: spacer
            keep: true
            active: header.renaming
            sourceComponent: T.TextField {
                id: field
                objectName: "sectionNameField"
                visible: header.renaming
                anchors.verticalCenter: parent.verticalCenter
                width: row.room
                color: Tokens.ink
                selectionColor: Tokens.selectionTint
                selectedTextColor: Tokens.ink
                font.pixelSize: BoardStyle.headerFontSize * Tokens.textScale
                implicitHeight: contentHeight
                Keys.onReturnPressed: header.submit()
                Keys.onEnterPressed: header.submit()
                Keys.onEscapePressed: header.editRequested("")
                Component.onCompleted: header.beginRename(field)

                Text {
                    visible: !field.length && !field.preeditText
                    text: "Section name"
                    color: Tokens.faintInk
                    font: field.font
                }
            }
        }

        Item {
            id: spacer
            // The flexible space.
            width: Math.max(0, row.room - (header.renaming ? row.room : nameText.width))
            height: 1
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: BoardStyle.headerSpacing

            // Most sections need nothing of the owner: the badge comes with the first.
            PartOnUse {
                host: trailing
                before: countText
                active: header.needsYou >= 1
                sourceComponent: Row {
                    objectName: "needsYouBadge"
                    visible: header.needsYou >= 1
                    spacing: BoardStyle.badgeSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        width: BoardStyle.badgeDot
                        height: BoardStyle.badgeDot
                        radius: width / 2
                        color: Tokens.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "needsYouText"
                        text: Counted.text(header.needsYou, "needs you", "need you")
                        textFormat: Text.PlainText
                        font.pixelSize: BoardStyle.countSize * Tokens.textScale
                        color: Tokens.accent
                    }
                }
            }

            Text {
                id: countText
                objectName: "sectionCount"
                visible: header.count >= 0
                anchors.verticalCenter: parent.verticalCenter
                text: header.count
                textFormat: Text.PlainText
                font.pixelSize: BoardStyle.countSize * Tokens.textScale
                color: Tokens.secondaryInk
            }

            KivMenu {
                id: menu
                objectName: "sectionMenu"
                visible: !header.placeholder
                bare: true
                glyph: "ellipsis"
                glyphColor: Tokens.secondaryInk
                implicitWidth: BoardStyle.menuTrigger
                implicitHeight: BoardStyle.menuTrigger
                Accessible.name: "Actions for " + header.name

                items: Component {
                    KivMenuHolder {
                        KivMenuButton {
                            objectName: "renameSection"
                            text: "Rename section"
                            onTriggered: header.editRequested(header.sectionID)
                        }
                        KivMenuButton {
                            objectName: "moveSectionUp"
                            text: "Move section up"
                            enabled: menu.open && AppModel.boards.canMoveSection(header.sectionID, -1)
                            onTriggered: AppModel.boards.moveSectionBy(header.sectionID, -1)
                        }
                        KivMenuButton {
                            objectName: "moveSectionDown"
                            text: "Move section down"
                            enabled: menu.open && AppModel.boards.canMoveSection(header.sectionID, 1)
                            onTriggered: AppModel.boards.moveSectionBy(header.sectionID, 1)
                        }
                        MenuDivider {}
                        KivMenuButton {
                            objectName: "archiveSection"
                            text: header.archived ? "Restore section" : "Archive section\u2026"
                            opensDialog: !header.archived
                            onTriggered: DataFiles.confirmArchiveSection(header.sectionID)
                        }
                        KivMenuButton {
                            objectName: "deleteSection"
                            text: "Delete section\u2026"
                            role: KivButton.RoleDestructive
                            opensDialog: true
                            onTriggered: header.askDelete()
                        }
                    }
                }
            }
        }
    }

    function submit() {
        AppModel.boards.renameSection(header.sectionID, fieldPart.item.text)
        header.editRequested("")
    }

    // Fills the field with the name and gives it the keyboard, whether it
    // was made for this rename or kept from an earlier one.
    function beginRename(field) {
        if (!field || !header.renaming)
            return
        field.text = header.name
        field.selectAll()
        KivLater.call(header, () => field.forceActiveFocus())
    }

    function askDelete() {
        const answer = KivModal.run("Delete \u201C" + header.name + "\u201D section?",
                                    "Keep tasks moves them to No section. Delete section and tasks removes its tasks and subtasks.",
                                    ["Cancel", "Keep tasks", "Delete section and tasks"])
        if (answer === 1)
            AppModel.boards.deleteSection(header.sectionID, false)
        else if (answer === 2)
            AppModel.boards.deleteSection(header.sectionID, true)
    }

    onRenamingChanged: header.beginRename(fieldPart.item)

    // The header drag: an in-process drag of a picture of the header.
    Item {
        id: proxy
        objectName: "sectionDragProxy"
        width: header.width
        height: header.height
        visible: dragHandler.active
        opacity: 0.8
        Drag.active: dragHandler.active
        Drag.dragType: Drag.Internal
        Drag.keys: ["com.fernwick.qiro.section"]
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
        // The picture is made at the header's first drag and kept after.
        PartOnUse {
            host: proxy
            keep: true
            active: dragHandler.active
            sourceComponent: Rectangle {
                objectName: "sectionDragPicture"
                anchors.fill: parent
                radius: BoardStyle.slotRadius
                color: Tokens.surface
                border.color: Tokens.hairline
                Text {
                    x: BoardStyle.headerSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: header.name
                    textFormat: Text.PlainText
                    font.pixelSize: BoardStyle.nameSize * Tokens.textScale
                    font.weight: Font.DemiBold
                    color: Tokens.ink
                }
            }
        }
    }

    DragHandler {
        id: dragHandler
        objectName: "sectionDragHandler"
        enabled: !header.renaming
        target: proxy
        onActiveChanged: {
            if (active) {
                AppModel.boards.beginSectionDrag(header.sectionID)
            } else {
                proxy.Drag.drop()
                proxy.x = 0
                proxy.y = 0
            }
        }
    }

    DropArea {
        objectName: "sectionDropArea"
        anchors.fill: parent
        keys: ["com.fernwick.qiro.section"]
        onEntered: (drag) => drag.accepted = AppModel.boards.acceptsSectionDrop(header.sectionID)
        onDropped: (drop) => {
            if (AppModel.boards.dropSectionOnto(header.sectionID))
                drop.accept()
        }
    }
}
