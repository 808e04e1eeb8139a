import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The activity log over the main window while AppModel.activityScope holds a
// scope: task additions, completions and comments, newest first. A title
// opens its task in the pane and closes the log; "Done", Escape or a click on
// the scrim close it. Every text is plain text.
FocusScope {
    id: sheet

    objectName: "activitySheet"
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: AppModel.activityScope = ""

    Rectangle {
        anchors.fill: parent
        color: Tokens.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: AppModel.activityScope = ""
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }

    KivShadow {
        anchors.fill: card
        source: card
    }
    Rectangle {
        id: card
        objectName: "activityCard"
        anchors.centerIn: parent
        width: Math.min(AccountStyle.activityWidth, sheet.width - 2 * AccountStyle.activityPadding)
        height: Math.min(AccountStyle.activityHeight, sheet.height - 2 * AccountStyle.activityPadding)
        radius: Tokens.radiusSheet
        color: Tokens.deepBackground
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline
        Accessible.role: Accessible.Dialog
        Accessible.name: "Activity"
        MouseArea { anchors.fill: parent }

        Item {
            id: top
            x: AccountStyle.activityPadding
            y: AccountStyle.activityPadding
            width: card.width - 2 * AccountStyle.activityPadding
            height: titleText.implicitHeight
            Text {
                id: titleText
                text: "Activity"
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.activityTitleSize
                font.weight: Font.Bold
                color: Tokens.ink
            }
            KivButton {
                objectName: "activityDone"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Done"
                onClicked: AppModel.activityScope = ""
            }
        }
        Text {
            id: subtitle
            x: AccountStyle.activityPadding
            anchors.top: top.bottom
            anchors.topMargin: AccountStyle.activitySpacing
            text: "Task additions, completions and conversation history."
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.activityDateSize
            color: Tokens.secondaryInk
        }
        ListView {
            id: list
            objectName: "activityList"
            x: AccountStyle.activityPadding
            anchors.top: subtitle.bottom
            anchors.topMargin: AccountStyle.activitySpacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: AccountStyle.activityPadding
            width: card.width - 2 * AccountStyle.activityPadding
            clip: true
            reuseItems: true
            spacing: AccountStyle.activityRowGap
            model: ActivityListModel { model: AppModel }
            T.ScrollBar.vertical: KivScrollBar {}
            delegate: Column {
                id: rowItem
                required property string taskID
                required property string title
                required property string detail
                required property string dateText
                required property int index
                objectName: "activityRow_" + index
                width: list.width
                Text {
                    objectName: "activityTitle"
                    width: parent.width
                    text: rowItem.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AccountStyle.activityBodySize
                    font.weight: Font.DemiBold
                    color: Tokens.accent
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: AppModel.openActivityTask(rowItem.taskID)
                    }
                }
                Text {
                    width: parent.width
                    text: rowItem.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AccountStyle.activityBodySize
                    color: Tokens.ink
                }
                Text {
                    width: parent.width
                    text: rowItem.dateText
                    textFormat: Text.PlainText
                    font.pixelSize: AccountStyle.activityDateSize
                    color: Tokens.secondaryInk
                }
            }
        }
    }
}
