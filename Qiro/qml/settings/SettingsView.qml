import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The settings page: where data lives, About me, the assistant's connection
// and instruction cards, the display preferences, opening at login, calendar
// events, the Quick Add key, subtasks, reminders, backups and, last, Access.
// It scrolls to the section the account menu asks for: once when shown (on
// the next turn), again on each request, and again while the page settles.
// Every change goes through the application model and its settings
// (`AppModel.settingsPage`).
Flickable {
    id: page

    objectName: "settingsView"
    contentHeight: column.implicitHeight + 2 * AccountStyle.settingsPadding
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: KivScrollBar {}

    // The section asked for stays at the top while the page is still laying
    // out (text rewraps as the window takes its size), until the person
    // scrolls the page themselves.
    property bool holdingSection: false
    property bool placingSection: false

    function scrollToSection() {
        const target = AppModel.viewRequests.settingsSection === "aboutMe" ? aboutMe
                     : AppModel.viewRequests.settingsSection === "access" ? access : null
        if (!target)
            return
        const y = target.mapToItem(column, 0, 0).y + AccountStyle.settingsPadding
        placingSection = true
        page.contentY = Math.max(0, Math.min(y, page.contentHeight - page.height))
        placingSection = false
        holdingSection = true
    }
    onContentYChanged: if (!placingSection) holdingSection = false
    onContentHeightChanged: if (holdingSection) scrollToSection()
    onHeightChanged: if (holdingSection) scrollToSection()
    Component.onCompleted: KivLater.call(page, page.scrollToSection)
    Connections {
        target: AppModel.viewRequests
        function onSettingsSectionRequestChanged() { page.scrollToSection() }
    }
    Connections {
        target: page.Window.window
        function onVisibleChanged() { if (page.Window.window.visible) KivLater.call(page, page.scrollToSection) }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: AccountStyle.settingsCaptionSize
        color: Tokens.secondaryInk
    }
    component Labelled: Item {
        property string label
        property string value
        width: parent ? parent.width : 0
        implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)
        Text {
            id: labelText
            text: parent.label
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
        Text {
            id: valueText
            anchors.right: parent.right
            width: Math.min(implicitWidth, parent.width - labelText.implicitWidth - AccountStyle.rowSpacing)
            horizontalAlignment: Text.AlignRight
            text: parent.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
    }
    component Chooser: Column {
        property string title
        width: parent ? parent.width : 0
        spacing: AccountStyle.buttonSpacing
        Text {
            text: parent.title
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
    }

    Rectangle {
        // The page's ground under everything.
        parent: page
        z: -1
        anchors.fill: parent
        color: Tokens.deepBackground
    }

    Column {
        id: column
        x: AccountStyle.settingsPadding
        y: AccountStyle.settingsPadding
        width: page.width - 2 * AccountStyle.settingsPadding
        spacing: AccountStyle.settingsSpacing

        Labelled { label: "Data"; value: "Stored locally on this computer" }

        AboutMeSection {
            id: aboutMe
            width: column.width
        }

        ConnectionCards {
            objectName: "settingsConnectionCards"
            width: column.width
            between: Component { TalkInstructionsCard {} }
        }

        Chooser {
            title: "Appearance"
            KivSegmented {
                width: parent.width
                title: "Appearance"
                selection: AppModel.settingsPage.display.appearance
                choices: [
                    { value: "System", title: "System" },
                    { value: "Light", title: "Light" },
                    { value: "Dark", title: "Dark" }
                ]
                onChosen: (value) => AppModel.settingsPage.display.setAppearancePreference(value)
            }
        }
        Chooser {
            title: "Text size"
            KivSegmented {
                width: parent.width
                title: "Text size"
                selection: AppModel.settingsPage.display.textSizeStep
                choices: [
                    { value: 0, title: "Standard" },
                    { value: 1, title: "Larger" },
                    { value: 2, title: "Extra large" },
                    { value: 3, title: "Largest" }
                ]
                onChosen: (value) => AppModel.settingsPage.display.setTextSizePreference(value)
            }
        }
        Chooser {
            title: "First day of week"
            KivSelect {
                objectName: "settings.firstDay"
                title: "First day of week"
                selection: AppModel.settingsPage.display.firstDayOfWeek
                choices: {
                    const names = AppModel.settingsPage.weekdayNames()
                    const list = [{ value: 0, title: "System" }]
                    for (let i = 0; i < names.length; ++i)
                        list.push({ value: i + 1, title: names[i] })
                    return list
                }
                onChosen: (value) => AppModel.settingsPage.display.setFirstDayPreference(value)
            }
        }

        Column {
            width: column.width
            spacing: AccountStyle.chipTop
            KivToggle {
                objectName: "settings.openAtLogin"
                width: parent.width
                text: "Open at login"
                checked: AppModel.settingsPage.display.openAtLogin
                onToggled: AppModel.settingsPage.changeOpenAtLogin(checked)
            }
            Caption {
                objectName: "settings.openAtLoginError"
                visible: AppModel.settingsPage.openAtLoginError.length > 0
                width: parent.width
                text: AppModel.settingsPage.openAtLoginError
            }
        }

        Column {
            width: column.width
            spacing: AccountStyle.chipTop
            // Calendar events: read-only, from the .ics files of a chosen folder.
            // Unavailable for the run (a store folder of its own): the status
            // says why and the controls rest.
            KivToggle {
                objectName: "settings.calendar"
                width: parent.width
                text: "Show calendar events"
                enabled: AppModel.dayPlanner.calendar.available
                checked: AppModel.dayPlanner.calendar.enabled
                onToggled: AppModel.dayPlanner.calendar.setEnabledToday(checked)
            }
            // Both read out: they say whether events show and from where.
            Caption {
                objectName: "settings.calendarStatus"
                width: parent.width
                text: AppModel.dayPlanner.calendar.message
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Caption {
                objectName: "settings.calendarFolderText"
                visible: AppModel.dayPlanner.calendar.available && AppModel.dayPlanner.calendar.folderText.length > 0
                width: parent.width
                text: "Folder: " + AppModel.dayPlanner.calendar.folderText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Row {
                spacing: AccountStyle.buttonSpacing
                KivButton {
                    objectName: "settings.calendarFolder"
                    text: "Choose calendar folder…"
                    enabled: AppModel.dayPlanner.calendar.available && !AppModel.dayPlanner.calendar.requesting
                    onClicked: AppModel.dayPlanner.calendar.chooseFolderToday()
                }
                KivButton {
                    objectName: "settings.calendarRefresh"
                    text: "Refresh calendars"
                    enabled: AppModel.dayPlanner.calendar.available && AppModel.dayPlanner.calendar.enabled
                    onClicked: AppModel.dayPlanner.calendar.refreshToday()
                }
            }
        }

        Labelled { label: "Quick Add"; value: AppModel.settingsPage.quickAddKeyText() }

        KivToggle {
            objectName: "settings.resetSubtasks"
            width: column.width
            text: "Reset subtasks when completing recurring tasks"
            checked: { AppModel.rowInputs.rowRevision; return AppModel.settingsPage.resetSubtasks() }
            onToggled: AppModel.settingsPage.setResetSubtasks(checked)
        }

        Column {
            id: reminders
            readonly property bool on: { AppModel.rowInputs.rowRevision; return AppModel.settingsPage.remindersEnabled() }
            width: column.width
            spacing: AccountStyle.buttonSpacing
            Text {
                text: "Reminders"
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.settingsHeaderSize
                font.weight: Font.DemiBold
                color: Tokens.ink
            }
            KivToggle {
                objectName: "settings.reminders"
                width: parent.width
                text: "Automatically remind me of timed tasks"
                checked: reminders.on
                onToggled: AppModel.settingsPage.setRemindersEnabled(checked)
            }
            Item {
                width: parent.width
                height: minutes.implicitHeight
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Minutes before task"
                    textFormat: Text.PlainText
                    font.pixelSize: AccountStyle.settingsBodySize
                    color: Tokens.ink
                    opacity: reminders.on ? 1 : Tokens.disabledOpacity
                }
                KivTextField {
                    id: minutes
                    objectName: "settings.minutes"
                    anchors.right: parent.right
                    width: AccountStyle.minutesFieldWidth
                    implicitWidth: AccountStyle.minutesFieldWidth
                    enabled: reminders.on
                    inputMethodHints: Qt.ImhDigitsOnly
                    Accessible.name: "Minutes before task"
                    // The stored value follows the store, but never while the owner is
                    // typing: a store change mid-edit would wipe the selection and text.
                    // Only what the owner typed is saved: leaving the field untouched
                    // keeps a value changed underneath rather than writing the old one.
                    readonly property string stored: { AppModel.rowInputs.rowRevision; return AppModel.settingsPage.reminderMinutesText() }
                    property bool edited: false
                    onTextEdited: edited = true
                    onStoredChanged: if (!activeFocus) text = stored
                    Component.onCompleted: text = stored
                    function commit() {
                        text = edited ? AppModel.settingsPage.commitReminderMinutes(text) : stored
                        edited = false
                    }
                    onAccepted: commit()
                    onActiveFocusChanged: if (!activeFocus) commit()
                }
            }
            Caption {
                width: parent.width
                text: "Applies to all timed tasks. Use 0 to remind at the task time. Custom reminders stay as chosen."
            }
        }

        Labelled { label: "Backups"; value: "Daily · 30 local snapshots" }

        Text {
            width: column.width
            text: "Import, export and restore are in the main menu and under your name in the sidebar."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.settingsBodySize
            color: Tokens.secondaryInk
        }
        Text {
            objectName: "settings.storageError"
            visible: ShellState.storageError.length > 0
            width: column.width
            text: ShellState.storageError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.settingsBodySize
            color: Tokens.secondaryInk
        }

        AccessSection {
            id: access
            width: column.width
        }
    }
}
