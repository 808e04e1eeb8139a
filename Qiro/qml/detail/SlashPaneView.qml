import QtQuick
import QiroDesign
import Qiro

// The capture palette's slash pane: "Commands" (the saved commands view) or
// "Settings" (the bar's settings cards); both views come with their issues.
Item {
    id: slash

    // "commands" or "settings". Not named `pane`: the task pane's id is.
    property string which
    property Component commandsView: null
    property Component settingsCards: null

    Column {
        anchors.fill: parent
        PaneTopLine {
            id: topLine
            objectName: "slashTopLine"
            width: parent.width
            title: slash.which === "commands" ? "Commands" : "Settings"
            onClose: AppModel.sidePane.closePane()
        }
        // The view takes the rest of the pane and scrolls in it.
        Loader {
            width: parent.width
            height: Math.max(0, slash.height - topLine.height)
            sourceComponent: slash.which === "commands" ? slash.commandsView : slash.settingsCards
        }
    }
}
