import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The local backups over the main window while DataFiles.backups.presented:
// one row per backup, newest first, with the date and time it was made and
// its task count (read in the background: "…" until then). Up and Down move
// through the rows; Return or "Restore…" restores the row through the restore
// question. A backup that can't be read says so and can't be restored.
// "Choose Another File…" restores a file from elsewhere; "Done", Escape or a
// click on the scrim close the sheet. Every text is plain text.
SheetCard {
    id: sheet

    readonly property BackupList backups: DataFiles.backups
    readonly property bool currentReadable: list.currentItem !== null && list.currentItem.readable

    objectName: "backupsSheet"
    title: "Restore a Backup"
    subtitle: "Restore adds separate copies and keeps your current data."
    card.objectName: "backupsCard"
    doneButton.objectName: "backupsDone"
    onDismissed: sheet.backups.dismiss()

    function restoreCurrent() {
        if (!sheet.currentReadable)
            return
        // Declined, the keys are the list's again.
        if (!DataFiles.restoreListed(list.currentIndex))
            list.forceActiveFocus()
    }

    ListView {
        id: list
        objectName: "backupsList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: foot.top
        anchors.bottomMargin: AccountStyle.activitySpacing
        anchors.leftMargin: -AccountStyle.activityRowInset
        anchors.rightMargin: -AccountStyle.activityRowInset
        clip: true
        focus: true
        keyNavigationEnabled: true
        currentIndex: count > 0 ? 0 : -1
        highlightMoveDuration: 0
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            radius: Tokens.radiusSmall
            color: Tokens.accentWash
        }
        Keys.onReturnPressed: sheet.restoreCurrent()
        Keys.onEnterPressed: sheet.restoreCurrent()
        model: sheet.backups
        T.ScrollBar.vertical: KivScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Backups"
        delegate: Item {
            id: rowItem
            required property int index
            required property string made
            required property string tasks
            required property bool readable
            required property bool unreadable
            required property string accessibleName
            objectName: "backupRow_" + index
            width: list.width
            height: Math.max(madeText.implicitHeight, tasksText.implicitHeight) + 2 * AccountStyle.activityRowInset
            Accessible.role: Accessible.ListItem
            Accessible.name: rowItem.accessibleName
            Accessible.selected: ListView.isCurrentItem
            Accessible.focusable: true
            Text {
                id: madeText
                objectName: "backupMade"
                anchors.left: parent.left
                anchors.right: tasksText.left
                anchors.leftMargin: AccountStyle.activityRowInset
                anchors.rightMargin: AccountStyle.activitySpacing
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.made
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AccountStyle.activityBodySize
                color: rowItem.unreadable ? Tokens.secondaryInk : Tokens.ink
            }
            Text {
                id: tasksText
                objectName: "backupTasks"
                anchors.right: parent.right
                anchors.rightMargin: AccountStyle.activityRowInset
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.tasks
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.activityBodySize
                color: Tokens.secondaryInk
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    list.currentIndex = rowItem.index
                    list.forceActiveFocus()
                }
                onDoubleClicked: sheet.restoreCurrent()
            }
        }
    }

    Text {
        objectName: "backupsEmpty"
        visible: list.count === 0
        anchors.centerIn: list
        width: list.width - 2 * AccountStyle.activityPadding
        horizontalAlignment: Text.AlignHCenter
        text: sheet.backups.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: AccountStyle.activityBodySize
        color: Tokens.secondaryInk
    }

    Item {
        id: foot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(other.implicitHeight, restore.implicitHeight)
            + (unreadable.visible ? unreadable.implicitHeight + AccountStyle.activitySpacing : 0)
        Text {
            id: unreadable
            objectName: "backupsUnreadable"
            visible: list.currentItem !== null && list.currentItem.unreadable
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            text: sheet.backups.unreadableSentence
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.activityDateSize
            color: Tokens.secondaryInk
        }
        KivButton {
            id: other
            objectName: "backupsChooseOther"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            text: "Choose Another File\u2026"
            onClicked: DataFiles.restoreOtherFile()
        }
        KivButton {
            id: restore
            objectName: "backupsRestore"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            kind: KivButton.Filled
            text: "Restore\u2026"
            enabled: sheet.currentReadable
            onClicked: sheet.restoreCurrent()
        }
    }
}
