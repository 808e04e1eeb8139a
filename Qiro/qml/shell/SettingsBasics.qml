import QtQuick
import QiroDesign
import Qiro

// The display settings: appearance, text size, opening at login and calendar events.
Flickable {
    id: basics

    objectName: "settingsBasics"
    contentHeight: column.implicitHeight + 2 * Tokens.spacingSection
    clip: true

    Column {
        id: column
        x: Tokens.spacingSection
        y: Tokens.spacingSection
        width: basics.width - 2 * Tokens.spacingSection
        spacing: Tokens.spacingSection

        Column {
            width: parent.width
            spacing: Tokens.spacingTight + Tokens.rowSpacing

            Text {
                text: qsTr("Appearance")
                textFormat: Text.PlainText
                font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
                color: Tokens.secondaryInk
            }
            KivSegmented {
                width: parent.width
                title: qsTr("Appearance")
                selection: AppModel.appearance
                choices: [
                    { value: "System", title: qsTr("System") },
                    { value: "Light", title: qsTr("Light") },
                    { value: "Dark", title: qsTr("Dark") }
                ]
                onChosen: (value) => ShellState.setPreference("appearance", value)
            }
        }

        Column {
            width: parent.width
            spacing: Tokens.spacingTight + Tokens.rowSpacing

            Text {
                text: qsTr("Text size")
                textFormat: Text.PlainText
                font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
                color: Tokens.secondaryInk
            }
            KivSegmented {
                width: parent.width
                title: qsTr("Text size")
                selection: AppModel.textSizeStep
                choices: [
                    { value: 0, title: qsTr("Standard") },
                    { value: 1, title: qsTr("Larger") },
                    { value: 2, title: qsTr("Extra large") },
                    { value: 3, title: qsTr("Largest") }
                ]
                onChosen: (value) => ShellState.setPreference("textSize", value)
            }
        }

        KivToggle {
            objectName: "settings.openAtLogin"
            width: parent.width
            text: qsTr("Open at login")
            checked: AppModel.openAtLogin
            onToggled: ShellState.setPreference("openAtLogin", checked)
        }

        // Calendar events: read-only, from the .ics files of a chosen folder.
        Column {
            width: parent.width
            spacing: Tokens.spacingTight + Tokens.rowSpacing

            KivToggle {
                objectName: "settings.calendar"
                width: parent.width
                text: qsTr("Show calendar events")
                checked: DayPlanner.calendar.enabled
                onToggled: DayPlanner.calendar.setEnabledToday(checked)
            }
            Text {
                objectName: "settings.calendarStatus"
                width: parent.width
                text: DayPlanner.calendar.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
                color: Tokens.secondaryInk
            }
            Row {
                spacing: Tokens.spacingGroup
                KivButton {
                    objectName: "settings.calendarFolder"
                    text: qsTr("Choose calendar folder…")
                    enabled: !DayPlanner.calendar.requesting
                    onClicked: DayPlanner.calendar.chooseFolderToday()
                }
                KivButton {
                    objectName: "settings.calendarRefresh"
                    text: qsTr("Refresh calendars")
                    enabled: DayPlanner.calendar.enabled
                    onClicked: DayPlanner.calendar.refreshToday()
                }
            }
        }
    }
}
