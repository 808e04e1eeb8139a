import QtQuick
import QiroDesign
import Qiro

// What quitting has to tell the owner before it goes on. Changes that could
// not be saved: the sentence says where they were kept, or what quitting now
// loses, and the owner chooses "Keep Qiro open" (also Return and Escape) or
// "Quit anyway". Hand-offs that could not be saved: one Close button, and
// Qiro stays open for the owner to try again.
KivDialogSheet {
    id: notice

    objectName: "quitNotice"
    // Both things quitting can report are about saving; the sentence says which.
    title: qsTr("Qiro couldn't finish saving")
    message: ShellState.quitNotice

    Component.onCompleted: open()
    onClosed: ShellState.dismissQuitNotice()

    actions: [
        KivDialogButton {
            objectName: "quitNoticeClose"
            visible: !ShellState.quitNoticeAsks
            text: qsTr("Close")
            role: KivButton.RoleCancel
        },
        KivDialogButton {
            objectName: "quitNoticeQuitAnyway"
            visible: ShellState.quitNoticeAsks
            text: qsTr("Quit anyway")
            role: KivButton.RoleDestructive
            onClicked: ShellState.quitAnyway()
        },
        KivDialogButton {
            objectName: "quitNoticeKeepOpen"
            visible: ShellState.quitNoticeAsks
            text: qsTr("Keep Qiro open")
            role: KivButton.RoleCancel
        }
    ]
}
