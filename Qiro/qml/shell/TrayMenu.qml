import QtQuick
import Qt.labs.platform as Platform

// The tray icon and its menu. The shell makes it after the first frame and
// listens to the three signals; the connection line shows what Qiro talks to.
Platform.SystemTrayIcon {
    id: tray

    property string connectionName: ""

    signal quickAddChosen()
    signal showChosen()
    signal quitChosen()

    visible: true
    icon.source: "qrc:/qt/qml/Qiro/resources/com.fernwick.qiro.svg"
    tooltip: "Qiro"

    // A click on the icon itself brings the window back.
    onActivated: (reason) => {
        if (reason === Platform.SystemTrayIcon.Trigger)
            tray.showChosen()
    }

    menu: Platform.Menu {
        Platform.MenuItem {
            text: "Quick Add"
            onTriggered: tray.quickAddChosen()
        }
        Platform.MenuItem {
            text: "Show Qiro"
            onTriggered: tray.showChosen()
        }
        Platform.MenuSeparator {
            visible: tray.connectionName.length > 0
        }
        Platform.MenuItem {
            text: tray.connectionName
            enabled: false
            visible: tray.connectionName.length > 0
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            text: "Quit"
            onTriggered: tray.quitChosen()
        }
    }
}
