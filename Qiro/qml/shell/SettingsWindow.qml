import QtQuick
import QtQuick.Window
import QiroDesign
import Qiro

// The settings window (480 x 600, at least 480 x 360). Its content is a
// slot: the settings page fills it; until then it holds the display
// settings the shell itself applies.
Window {
    id: settingsWindow

    objectName: "settingsWindow"
    title: qsTr("Settings")
    width: 480
    height: 600
    minimumWidth: 480
    minimumHeight: 360
    color: Tokens.background

    property Component content: Component { SettingsBasics {} }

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
