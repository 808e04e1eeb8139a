import QtQuick
import QtQuick.Layouts
import QiroDesign
import Qiro

// Under the Upcoming header: back two weeks (never before tomorrow), back
// to tomorrow, a date to jump to, forward two weeks.
Item {
    id: strip

    required property TaskListModel listModel

    objectName: "upcomingStrip"
    implicitHeight: row.implicitHeight + 2 * ListStyle.stripPadV

    RowLayout {
        id: row
        y: ListStyle.stripPadV
        width: parent.width
        spacing: Tokens.spacingTight

        KivButton {
            id: previous
            objectName: "previousTwoWeeks"
            glyph: "chevron.left"
            enabled: strip.listModel.canGoBack
            Accessible.name: "Previous two weeks"
            font.pixelSize: ListStyle.stripFontSize * Tokens.textScale
            onClicked: strip.listModel.step(-14)
            KivToolTip { text: "Previous two weeks"; visible: previous.hovered }
        }

        KivButton {
            objectName: "tomorrowButton"
            text: "Tomorrow"
            font.pixelSize: ListStyle.stripFontSize * Tokens.textScale
            onClicked: strip.listModel.showTomorrow()
        }

        Item {
            Layout.fillWidth: true
        }

        KivDateButton {
            id: dateButton
            objectName: "goToDate"
            title: "Go to date"
            selection: strip.listModel.windowStart
            minimum: strip.listModel.tomorrow
            includesTime: false
            font.pixelSize: ListStyle.stripFontSize * Tokens.textScale
            onSelectionChanged: {
                if (selection.getTime() !== strip.listModel.windowStart.getTime())
                    strip.listModel.goToDate(selection)
            }
            KivToolTip { text: "Go to any future date"; visible: dateButton.hovered }
            // A pick writes the selection itself; moves of the window set it again.
            Connections {
                target: strip.listModel
                function onWindowChanged() { dateButton.selection = strip.listModel.windowStart }
            }
        }

        KivButton {
            id: next
            objectName: "followingTwoWeeks"
            glyph: "chevron.right"
            Accessible.name: "Following two weeks"
            font.pixelSize: ListStyle.stripFontSize * Tokens.textScale
            onClicked: strip.listModel.step(14)
            KivToolTip { text: "Following two weeks"; visible: next.hovered }
        }
    }
}
