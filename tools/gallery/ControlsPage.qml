import QtQuick
import QtQuick.Controls
import QiroDesign

// Buttons in every kind and state, fields, toggles, the segmented and select
// controls, disclosure groups, the scroll view and the page components.
Item {
    id: page

    readonly property var kinds: [
        {title: "Quiet", kind: KivButton.Quiet},
        {title: "Filled", kind: KivButton.Filled},
        {title: "Destructive", kind: KivButton.Destructive},
        {title: "Menu", kind: KivButton.Menu},
        {title: "Bare", kind: KivButton.Bare}
    ]
    readonly property var states: ["Normal", "Hovered", "Pressed", "Focused", "Disabled"]

    Column {
        x: 24
        y: 20
        spacing: 14

        Text { text: "Buttons"; color: Tokens.ink; font.pixelSize: 15; font.weight: Font.DemiBold }

        Grid {
            columns: page.states.length + 1
            columnSpacing: 22
            rowSpacing: 14
            verticalItemAlignment: Grid.AlignVCenter

            Text { text: ""; width: 90 }
            Repeater {
                model: page.states
                Text { required property string modelData; text: modelData; color: Tokens.faintInk; font.pixelSize: 11; width: 120 }
            }

            Repeater {
                model: page.kinds.length * (page.states.length + 1)

                delegate: Loader {
                    required property int index
                    readonly property int row: Math.floor(index / (page.states.length + 1))
                    readonly property int column: index % (page.states.length + 1)
                    sourceComponent: column === 0 ? caption : specimen

                    Component {
                        id: caption
                        Text { text: page.kinds[row].title; color: Tokens.secondaryInk; font.pixelSize: 12; width: 90 }
                    }

                    Component {
                        id: specimen
                        KivButton {
                            readonly property string state: page.states[column - 1]
                            width: page.kinds[row].kind === KivButton.Menu ? 140 : implicitWidth
                            kind: page.kinds[row].kind
                            text: kind === KivButton.Bare ? "" : "Save changes"
                            glyph: kind === KivButton.Bare ? "ellipsis" : ""
                            glyphSize: 18
                            drawHovered: state === "Hovered"
                            drawPressed: state === "Pressed"
                            drawFocused: state === "Focused"
                            enabled: state !== "Disabled"
                        }
                    }
                }
            }
        }

        Row {
            spacing: 22
            GalleryCell { caption: "Quiet, destructive role"; KivButton { text: "Delete section"; role: KivButton.RoleDestructive } }
            GalleryCell { caption: "With a glyph"; KivButton { text: "Add task"; glyph: "plus" } }
            GalleryCell { caption: "Select"; KivSelect { width: 180; title: "First day of week"; selection: 2
                choices: [{value: 1, title: "Sunday"}, {value: 2, title: "Monday"}, {value: 7, title: "Saturday"}] } }
            GalleryCell { caption: "Select, no match"; KivSelect { title: "Choose a day"; selection: 0; choices: [{value: 1, title: "Sunday"}] } }
            GalleryCell { caption: "Date button"; KivDateButton { title: "Due"; selection: new Date(2026, 2, 12, 14, 30); includesTime: true } }
        }

        Text { text: "Fields and toggles"; color: Tokens.ink; font.pixelSize: 15; font.weight: Font.DemiBold }

        Row {
            spacing: 22
            GalleryCell { caption: "Placeholder"; KivTextField { width: 200; placeholderText: "Section name" } }
            GalleryCell { caption: "Text"; KivTextField { width: 200; text: "Errands" } }
            GalleryCell { caption: "Editing"; KivTextField { id: focusedField; width: 200; text: "Groceries"; Component.onCompleted: forceActiveFocus() } }
            GalleryCell { caption: "Disabled"; KivTextField { width: 200; text: "Locked"; enabled: false } }
            GalleryCell { caption: "Markup shown as text"; KivTextField { width: 240; text: "<b>not bold</b> & <i>plain</i>" } }
        }

        Row {
            spacing: 22
            GalleryCell { caption: "Off"; KivToggle { width: 220; text: "Open at login" } }
            GalleryCell { caption: "On"; KivToggle { width: 220; text: "Show completed"; checked: true } }
            GalleryCell { caption: "Focused"; KivToggle { width: 220; text: "Reminders"; checked: true; drawFocused: true } }
            GalleryCell { caption: "Disabled"; KivToggle { width: 220; text: "Sync"; enabled: false } }
            GalleryCell { caption: "Long label"; KivToggle { width: 260; text: "Remind me about tasks that are due today when the day starts" } }
        }

        Text { text: "Choices, groups and scrolling"; color: Tokens.ink; font.pixelSize: 15; font.weight: Font.DemiBold }

        Row {
            spacing: 22
            GalleryCell { caption: "Segmented"; KivSegmented { width: 280; title: "Appearance"; selection: "dark"
                choices: [{value: "system", title: "System"}, {value: "light", title: "Light"}, {value: "dark", title: "Dark"}] } }
            GalleryCell { caption: "Segmented, long titles"; KivSegmented { width: 320; title: "Text size"; selection: 1
                choices: [{value: 0, title: "Standard"}, {value: 1, title: "Larger"}, {value: 2, title: "Extra large"}, {value: 3, title: "Largest"}] } }
            GalleryCell { caption: "Disclosure"; Column { spacing: 8
                KivDisclosure { width: 200; title: "Archived" ; Text { text: "Hidden"; color: Tokens.ink } }
                KivDisclosure { width: 200; title: "Projects"; expanded: true
                    Text { text: "Home"; color: Tokens.ink; font.pixelSize: 13 }
                    Text { text: "Work"; color: Tokens.ink; font.pixelSize: 13 } } } }
            GalleryCell { caption: "Scroll view"; KivScrollView {
                width: 220; height: 140
                Component.onCompleted: ScrollBar.vertical.policy = ScrollBar.AlwaysOn
                Column { Repeater { model: 20; Text { required property int index; text: "Row " + (index + 1); color: Tokens.ink; font.pixelSize: 13; height: 22 } } } } }
        }

        Text { text: "Page components"; color: Tokens.ink; font.pixelSize: 15; font.weight: Font.DemiBold }

        Row {
            spacing: 30
            ViewHeader { width: 380; title: "Upcoming"; subtitle: "12 tasks over the next week" }
            Column {
                spacing: 10
                SectionHeader { width: 300; title: "Monday, March 9"; detail: "3 tasks" }
                Row { spacing: 8
                    Repeater { model: ["sage", "sand", "blue", "lilac", "rose", "slate"]
                        ProjectDot { required property string modelData; projectColor: modelData } } }
            }
            EmptyState { width: 360; glyph: "checkmark.circle"; title: "Nothing due"; detail: "Tasks you give a date show up here, grouped by day, for the next seven days." }
        }
    }
}
