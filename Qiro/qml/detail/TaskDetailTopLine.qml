import QtQuick
import QiroDesign
import Qiro

// The detail's top line: where the task lives (project chip with its move
// menu, section, parent), the More menu and Close. The chip, the parent
// crumb and More are buttons: Tab reaches them, Space or Return presses them,
// and assistive technology can press them.
Item {
    id: line

    property TaskDetailModel model
    readonly property real scale: Tokens.textScale

    implicitHeight: Math.max(DetailStyle.topLineMinHeight, crumbs.implicitHeight - 2 * DetailStyle.crumbRingRoom)

    readonly property bool hasSection: line.model.sectionName !== ""
    readonly property bool hasParent: line.model.parentID !== ""
    // The whole path, for the tag of a path cut short.
    readonly property string path: [line.model.projectName, line.model.sectionName, line.model.parentTitle]
                                   .filter(part => part.length > 0).join(" › ")
    // What the three names may take: their whole widths when the line holds
    // them all (whole pixels rounded up, so a name that fits is never cut by
    // a fraction); else the room is shared so that short names stay whole and
    // the longer ones are cut to equal widths, each ending in "…". The parent
    // has no cap of its own: a long one takes what the line leaves. (From the
    // model, not from the items' visibility, which changes item by item as
    // the pane shows.)
    readonly property var crumbWidths: {
        const wants = [projectChip.implicitWidth,
                       line.hasSection ? sectionCrumb.implicitWidth : 0,
                       line.hasParent ? parentCrumb.implicitWidth : 0]
        // The focus rings' room, the dot, the marks and the spaces between the shown items.
        let fixed = crumbs.leftPadding + crumbs.rightPadding + projectDot.width + crumbs.spacing
        if (line.hasSection)
            fixed += sectionMark.implicitWidth + 2 * crumbs.spacing
        if (line.hasParent)
            fixed += parentMark.implicitWidth + 2 * crumbs.spacing
        let room = Math.max(0, crumbs.width - fixed)
        const whole = wants.map(w => Math.ceil(w))
        if (whole[0] + whole[1] + whole[2] <= room)
            return whole
        const widths = wants.slice()
        const order = [0, 1, 2].filter(i => wants[i] > 0).sort((a, b) => wants[a] - wants[b])
        for (let k = 0; k < order.length; ++k) {
            const share = room / (order.length - k)
            widths[order[k]] = whole[order[k]] <= share ? whole[order[k]] : Math.floor(share)
            room -= widths[order[k]]
        }
        return widths
    }
    readonly property bool elided: crumbWidths[0] < projectChip.implicitWidth
                                   || (line.hasSection && crumbWidths[1] < sectionCrumb.implicitWidth)
                                   || (line.hasParent && crumbWidths[2] < parentCrumb.implicitWidth)

    Row {
        id: crumbs
        objectName: "detailCrumbs"
        anchors.left: parent.left
        anchors.right: more.left
        anchors.rightMargin: DetailStyle.topLineSpacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: DetailStyle.crumbSpacing
        // Room inside the clip for the focus rings drawn round the chip and the crumb.
        padding: DetailStyle.crumbRingRoom
        anchors.leftMargin: -DetailStyle.crumbRingRoom
        clip: true

        Rectangle {
            id: projectDot
            anchors.verticalCenter: parent.verticalCenter
            width: DetailStyle.projectDot
            height: DetailStyle.projectDot
            radius: width / 2
            color: Tokens.forProject(line.model.projectColor)
        }
        KivMenu {
            id: projectChip
            objectName: "projectChip"
            anchors.verticalCenter: parent.verticalCenter
            bare: true
            width: line.crumbWidths[0]
            text: line.model.projectName
            // The name is part of what is read out: a bare "Project" says nothing.
            Accessible.name: "Project: " + line.model.projectName
            Accessible.description: line.model.projectName
            property var choices: []
            onClicked: choices = AppModel.taskActions.taskMoveChoices(line.model.taskID)
            items: Component {
                KivMenuHolder {
                    Repeater {
                        model: projectChip.choices
                        TaskMoveChoice {
                            required property var modelData
                            choice: modelData
                            onTriggered: AppModel.taskActions.moveTaskToProject(line.model.taskID, modelData.projectID, modelData.sectionID)
                        }
                    }
                }
            }
        }
        Text {
            id: sectionMark
            visible: line.hasSection
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            color: Tokens.faintInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.ignored: true
        }
        Text {
            id: sectionCrumb
            objectName: "sectionCrumb"
            visible: line.hasSection
            anchors.verticalCenter: parent.verticalCenter
            width: line.crumbWidths[1]
            elide: Text.ElideRight
            text: line.model.sectionName
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.name: "Section: " + line.model.sectionName
        }
        Text {
            id: parentMark
            visible: line.hasParent
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            color: Tokens.faintInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.ignored: true
        }
        KivButton {
            id: parentCrumb
            objectName: "parentCrumb"
            visible: line.hasParent
            anchors.verticalCenter: parent.verticalCenter
            kind: KivButton.Bare
            width: line.crumbWidths[2]
            Accessible.name: "Parent task: " + line.model.parentTitle
            onClicked: AppModel.sidePane.openTaskInPane(line.model.parentID)
            contentItem: Text {
                text: line.model.parentTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Tokens.accent
                font.pixelSize: DetailStyle.smallFontSize * line.scale
                verticalAlignment: Text.AlignVCenter
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            KivToolTip { visible: parentCrumb.hovered; text: "Open " + line.model.parentTitle }
        }
    }

    // A path cut short shows whole in a tag (the parent crumb's own tag,
    // which names the whole parent, wins over it).
    Item {
        anchors.fill: crumbs
        HoverHandler { id: crumbsHover }
        KivToolTip {
            objectName: "detailPathTip"
            visible: crumbsHover.hovered && line.elided && !parentCrumb.hovered
            delay: 600
            text: line.path
        }
    }

    KivButton {
        id: more
        objectName: "moreButton"
        anchors.right: close.left
        anchors.rightMargin: DetailStyle.topLineSpacing
        anchors.verticalCenter: parent.verticalCenter
        kind: KivButton.Bare
        implicitWidth: DetailStyle.moreWidth
        implicitHeight: DetailStyle.moreHeight
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: "More"
        onClicked: {
            taskMenu.active = true
            taskMenu.item.openUnder(Qt.rect(more.x, more.y, more.width, more.height), 4)
        }
        contentItem: Item {
            Glyph {
                anchors.centerIn: parent
                name: "ellipsis"
                size: DetailStyle.moreGlyph * line.scale
                color: Tokens.secondaryInk
            }
        }
    }

    CloseButton {
        id: close
        objectName: "detailClose"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: AppModel.sidePane.closePane()
    }

    // Loaded and made at the first opening, as a row's menu is: most
    // openings of a task never show it.
    Loader {
        id: taskMenu
        active: false
        Component.onCompleted: setSource("../rows/TaskRowMenu.qml", {
            taskID: Qt.binding(() => line.model.taskID),
            showsActivity: true
        })
    }
}
