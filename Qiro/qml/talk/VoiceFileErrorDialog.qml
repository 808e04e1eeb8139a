import QtQuick
import QtQuick.Window
import QiroDesign
import Qiro

// The voice file's error in its own modal window: the kit's dialog card with
// the file operation's title, the error's description and one Close button.
// It opens 440 by 220, fits its content, sits centred on the main window, and
// Close or Escape hides it (the preferences forget the error).
Window {
    id: window

    required property TalkVoicePreferences preferences
    // The window it centres on; none: the screen.
    property Window mainWindow: null

    objectName: "voiceFileErrorWindow"
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    title: ""
    color: Tokens.surface
    width: 440
    // 440 by 220 to start; once shown, as tall as the card needs.
    height: visible ? card.implicitHeight : 220
    visible: preferences.fileError.length > 0

    function centre() {
        if (mainWindow) {
            x = mainWindow.x + Math.round((mainWindow.width - width) / 2)
            y = mainWindow.y + Math.round((mainWindow.height - height) / 2)
        } else if (screen) {
            x = Math.round((screen.width - width) / 2)
            y = Math.round((screen.height - height) / 2)
        }
    }

    onVisibleChanged: {
        if (visible) {
            centre()
            requestActivate()
            card.forceActiveFocus()
        }
    }

    KivDialog {
        id: card

        objectName: "voiceFileErrorCard"
        anchors.fill: parent
        focus: true
        title: window.preferences.errorTitle
        detail: window.preferences.fileError
        onDismissRequested: window.preferences.dismissFileError()

        actions: KivDialogButton {
            objectName: "voiceFileErrorClose"
            text: qsTr("Close")
            role: KivButton.RoleCancel
            onClicked: window.preferences.dismissFileError()
        }
    }
}
