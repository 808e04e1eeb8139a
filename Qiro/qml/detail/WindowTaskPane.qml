import QtQuick
import Qiro

// The side pane as the window shows it: the task pane with the brief sheet and
// composer, the bar settings and the commands view it opens. The window names
// this file only, so none of these types load before the pane is first made.
TaskPane {
    briefSheet: Component { BriefSheet {} }
    briefComposer: Component { BriefComposer {} }
    barSettingsCards: Component { BarSettingsCards {} }
    commandsView: Component { TalkCommandsView {} }
}
