import QtQuick
import QiroDesign
import Qiro

// The capture palette's slash pane: "Commands" (the saved commands view) or
// "Settings" (the bar's settings cards); both views come with their issues.
Item {
    id: slash

    property string pane
    property Component commandsView: null
    property Component settingsCards: null

    Column {
        anchors.fill: parent
        PaneTopLine {
            objectName: "slashTopLine"
            width: parent.width
            title: slash.pane === "commands" ? "Commands" : "Settings"
            onClose: AppModel.closePane()
        }
        Loader {
            width: parent.width
            sourceComponent: slash.pane === "commands" ? slash.commandsView : slash.settingsCards
        }
    }
}
