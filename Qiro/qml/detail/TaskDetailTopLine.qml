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

    Row {
        id: crumbs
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
            text: line.model.projectName
            Accessible.name: "Project"
            Accessible.description: line.model.projectName
            property var choices: []
            onClicked: choices = AppModel.taskMoveChoices(line.model.taskID)
            Repeater {
                model: projectChip.choices
                TaskMoveChoice {
                    required property var modelData
                    choice: modelData
                    onTriggered: AppModel.moveTaskToProject(line.model.taskID, modelData.projectID, modelData.sectionID)
                }
            }
        }
        Text {
            visible: line.model.sectionName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            color: Tokens.faintInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.ignored: true
        }
        Text {
            objectName: "sectionCrumb"
            visible: line.model.sectionName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: line.model.sectionName
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.name: "Section: " + line.model.sectionName
        }
        Text {
            visible: line.model.parentID !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            color: Tokens.faintInk
            font.pixelSize: DetailStyle.smallFontSize * line.scale
            Accessible.ignored: true
        }
        KivButton {
            id: parentCrumb
            objectName: "parentCrumb"
            visible: line.model.parentID !== ""
            anchors.verticalCenter: parent.verticalCenter
            kind: KivButton.Bare
            width: Math.min(implicitWidth, DetailStyle.parentCrumbMax * line.scale)
            Accessible.name: "Parent task: " + line.model.parentTitle
            onClicked: AppModel.openTaskInPane(line.model.parentID)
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
            taskMenu.item.openAt(more.x, more.y + more.height)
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
        onClicked: AppModel.closePane()
    }

    // Made on first use: most openings of a task never show it.
    Loader {
        id: taskMenu
        active: false
        sourceComponent: TaskRowMenu {
            taskID: line.model.taskID
            showsActivity: true
        }
    }
}
