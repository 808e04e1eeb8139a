import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The activity log over the main window while AppModel.activityLog.activityScope
// holds a scope: task additions, completions and comments, newest first. A
// title opens its task in the pane and closes the log; so does Return on the
// entry that Up and Down move to. "Done", Escape or a click on the scrim close
// it. Every text is plain text.
SheetCard {
    id: sheet

    objectName: "activitySheet"
    title: "Activity"
    subtitle: "Task additions, completions and conversation history."
    card.objectName: "activityCard"
    doneButton.objectName: "activityDone"
    onDismissed: AppModel.activityLog.activityScope = ""

    ListView {
        id: list
        objectName: "activityList"
        anchors.fill: parent
        // The texts line up with the title; the highlight reaches past them.
        anchors.leftMargin: -AccountStyle.activityRowInset
        anchors.rightMargin: -AccountStyle.activityRowInset
        clip: true
        reuseItems: true
        focus: true
        keyNavigationEnabled: true
        currentIndex: -1
        highlightMoveDuration: 0
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            radius: Tokens.radiusSmall
            color: Tokens.accentWash
        }
        Keys.onReturnPressed: list.openCurrent()
        Keys.onEnterPressed: list.openCurrent()
        function openCurrent() {
            if (list.currentItem)
                AppModel.activityLog.openActivityTask(list.currentItem.taskID)
        }
        // A blank line under each entry, as between paragraphs.
        spacing: AccountStyle.activityRowGap
        model: ActivityListModel { log: AppModel.activityLog }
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
            // Room around the texts for the keyboard's highlight.
            padding: AccountStyle.activityRowInset
            Text {
                objectName: "activityTitle"
                width: rowItem.width - 2 * rowItem.padding
                text: rowItem.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AccountStyle.activityBodySize
                font.weight: Font.DemiBold
                color: Tokens.accent
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: AppModel.activityLog.openActivityTask(rowItem.taskID)
                }
            }
            Text {
                width: rowItem.width - 2 * rowItem.padding
                text: rowItem.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AccountStyle.activityBodySize
                color: Tokens.ink
            }
            Text {
                width: rowItem.width - 2 * rowItem.padding
                text: rowItem.dateText
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.activityDateSize
                color: Tokens.secondaryInk
            }
        }
    }
}
