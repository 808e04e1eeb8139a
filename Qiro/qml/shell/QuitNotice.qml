import QtQuick
import QiroDesign
import Qiro

// What quitting has to tell the owner (saving paused, hand-offs not saved),
// as a dialog with one Close button. Closing it (or Escape) lets the shell
// finish, or stay open when the owner is to try again.
KivDialogSheet {
    id: notice

    objectName: "quitNotice"
    // Both things quitting can report are about saving; the sentence says which.
    title: qsTr("Qiro couldn't finish saving")
    message: ShellState.quitNotice

    Component.onCompleted: open()
    onClosed: ShellState.dismissQuitNotice()

    actions: KivDialogButton {
        objectName: "quitNoticeClose"
        text: qsTr("Close")
        role: KivButton.RoleCancel
    }
}
