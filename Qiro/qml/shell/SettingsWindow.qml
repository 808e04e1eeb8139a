import QtQuick
import QtQuick.Window
import QiroDesign
import Qiro

// The settings window (480 x 600, at least 480 x 360); the settings page
// fills it.
Window {
    id: settingsWindow

    objectName: "settingsWindow"
    title: qsTr("Settings")
    width: 480
    height: 600
    minimumWidth: 480
    minimumHeight: 360
    color: Tokens.background

    property Component content: Component { SettingsView {} }

    Shortcut {
        sequences: [StandardKey.Close, "Escape"]
        onActivated: settingsWindow.close()
    }

    Loader {
        objectName: "settingsContent"
        anchors.fill: parent
        sourceComponent: settingsWindow.content
    }
}
