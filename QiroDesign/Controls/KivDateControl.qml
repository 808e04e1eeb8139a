import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QiroDesign

// The kit's date picker, 280 wide, editing `selection`: with `naturalText` a
// field for a typed phrase ("tomorrow 9am"), its error line and the quick
// choices Today, Tomorrow and Next week; the month header; a six-week month
// grid (click a day, or walk the days with the arrow keys across months);
// with `includesTime` a time field, applied on Return and when the control
// goes away. Picking a day keeps the time of day; days before `minimum`'s
// day are disabled. The calendar (zone, first weekday, locale) is
// KivCalendar's.
FocusScope {
    id: control

    property string title
    property alias selection: editor.selection
    property alias minimum: editor.minimum
    property alias includesTime: editor.includesTime
    property bool naturalText: false
    // Reference for quick choices, typed phrases and the today mark.
    property alias now: editor.now
    // Any date in the month the grid shows; null shows the selection's month.
    property var month: null
    readonly property date shownMonth: month ? month : selection
    property bool error: false
    property string timeText
    readonly property alias editor: editor

    // The day with keyboard focus, if a day cell has it.
    readonly property var dayFocus: {
        const item = grid.focusedCell
        return item ? item.day : null
    }

    function submitPhrase() {
        if (editor.applyPhrase(phraseField.text)) {
            control.month = control.selection
            control.error = false
            phraseField.text = ""
        } else {
            control.error = true
        }
    }

    function quickDate(days) {
        return editor.addingDays(control.now, days)
    }

    function pick(day) {
        if (editor.choose(day)) {
            control.month = day
            control.error = false
        }
    }

    function shiftMonth(months) {
        control.month = editor.addingMonths(control.shownMonth, months)
    }

    function moveFocus(from, direction) {
        const next = editor.move(from, direction)
        if (next) {
            control.month = next
            grid.focusDay(next)
        }
    }

    function refreshTimeText() {
        control.timeText = editor.timeText(control.selection)
    }

    // Applies a typed time; a time neither reading accepts is dropped silently.
    function applyTimeText() {
        if (control.includesTime)
            editor.applyTime(control.timeText)
    }

    // A fresh start for a new opening: no phrase, no error, the selection's month.
    function reset() {
        control.month = null
        control.error = false
        phraseField.text = ""
        refreshTimeText()
    }

    implicitWidth: 280
    implicitHeight: column.implicitHeight
    width: 280

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    onSelectionChanged: refreshTimeText()
    onIncludesTimeChanged: refreshTimeText()
    onVisibleChanged: {
        if (visible)
            refreshTimeText()
        else
            applyTimeText()
    }
    Component.onCompleted: refreshTimeText()

    KivDateEditor {
        id: editor
        timeZone: KivCalendar.timeZone
        firstWeekday: KivCalendar.firstWeekday
        locale: KivCalendar.locale
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        KivTextField {
            id: phraseField
            objectName: "kiv.date.input"
            visible: control.naturalText
            width: parent.width
            placeholderText: control.includesTime ? "Tomorrow 9am" : "Tomorrow or a date"
            Accessible.name: control.title
            onAccepted: control.submitPhrase()
        }

        Text {
            objectName: "kivDateError"
            visible: control.naturalText && control.error
            width: parent.width
            text: "Enter a date, such as tomorrow 9am."
            textFormat: Text.PlainText
            font.pixelSize: 12 * Tokens.textScale
            color: Tokens.destructive
            wrapMode: Text.Wrap
        }

        Row {
            visible: control.naturalText
            spacing: 8

            Repeater {
                model: [{title: "Today", days: 0}, {title: "Tomorrow", days: 1}, {title: "Next week", days: 7}]

                delegate: KivButton {
                    required property var modelData
                    readonly property date date: control.quickDate(modelData.days)

                    objectName: "kivDateQuick." + modelData.title
                    text: modelData.title
                    kind: KivButton.Quiet
                    enabled: editor.allowsFrom(date, control.minimum)
                    onClicked: control.pick(date)
                }
            }
        }

        RowLayout {
            width: parent.width

            Text {
                objectName: "kivDateMonthTitle"
                text: grid.title
                textFormat: Text.PlainText
                font.pixelSize: 14 * Tokens.textScale
                font.weight: Font.DemiBold
                color: Tokens.ink
                Layout.fillWidth: true
            }

            KivButton {
                objectName: "kivDatePreviousMonth"
                glyph: "chevron.left"
                glyphSize: 12
                leftPadding: 8
                rightPadding: 8
                Accessible.name: "Previous month"
                onClicked: control.shiftMonth(-1)
            }

            KivButton {
                objectName: "kivDateNextMonth"
                glyph: "chevron.right"
                glyphSize: 12
                leftPadding: 8
                rightPadding: 8
                Accessible.name: "Next month"
                onClicked: control.shiftMonth(1)
            }
        }

        Grid {
            id: grid

            readonly property real cellWidth: (width - columnSpacing * 6) / 7
            readonly property int shownMonthKey: editor.monthKey(control.shownMonth)
            property var days: []
            property string title
            property Item focusedCell: null

            // The month's days and title; again when the month or the calendar changes.
            function rebuild() {
                grid.days = editor.monthGridDays(control.shownMonth)
                grid.title = editor.monthTitle(control.shownMonth)
            }

            function focusDay(day) {
                for (let i = 0; i < dayCells.count; ++i) {
                    const cell = dayCells.itemAt(i)
                    if (cell && editor.sameDay(cell.day, day)) {
                        cell.forceActiveFocus(Qt.TabFocusReason)
                        return
                    }
                }
            }

            width: parent.width
            columns: 7
            columnSpacing: 2
            rowSpacing: 3

            onShownMonthKeyChanged: rebuild()
            Component.onCompleted: rebuild()

            Connections {
                target: editor
                function onInputsChanged() { grid.rebuild() }
            }

            Repeater {
                model: editor.weekdaySymbols

                delegate: Text {
                    required property string modelData
                    required property int index
                    objectName: "kivDateWeekday." + index
                    width: grid.cellWidth
                    height: 22
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 12 * Tokens.textScale
                    color: Tokens.secondaryInk
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
            }

            Repeater {
                id: dayCells
                model: grid.days

                delegate: T.AbstractButton {
                    id: cell

                    required property var modelData
                    readonly property date day: modelData
                    readonly property bool selected: editor.sameDay(day, control.selection)
                    readonly property bool inShownMonth: editor.sameMonth(day, control.shownMonth)
                    readonly property bool today: editor.sameDay(day, control.now)

                    objectName: "kiv.date.day." + editor.dayOfMonth(day)
                    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                implicitContentWidth + leftPadding + rightPadding)
                    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                                 implicitContentHeight + topPadding + bottomPadding)
                    width: grid.cellWidth
                    height: 30
                    padding: 0
                    focusPolicy: Qt.ClickFocus
                    // One stop in the tab chain: the selected day.
                    activeFocusOnTab: selected
                    enabled: editor.allowsFrom(day, control.minimum)
                    opacity: enabled ? 1 : 0.35

                    Accessible.role: Accessible.Button
                    Accessible.name: editor.dayLabel(day)
                    Accessible.selected: selected

                    onActiveFocusChanged: {
                        if (activeFocus)
                            grid.focusedCell = cell
                        else if (grid.focusedCell === cell)
                            grid.focusedCell = null
                    }
                    onClicked: control.pick(day)

                    Keys.onLeftPressed: control.moveFocus(day, KivKeys.Left)
                    Keys.onRightPressed: control.moveFocus(day, KivKeys.Right)
                    Keys.onUpPressed: control.moveFocus(day, KivKeys.Up)
                    Keys.onDownPressed: control.moveFocus(day, KivKeys.Down)

                    contentItem: Text {
                        text: editor.dayOfMonth(cell.day)
                        font.pixelSize: 13 * Tokens.textScale
                        font.weight: cell.selected ? Font.DemiBold : Font.Normal
                        color: cell.selected ? Tokens.accent : cell.inShownMonth ? Tokens.ink : Tokens.secondaryInk
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    background: Rectangle {
                        radius: Tokens.radiusRow
                        color: cell.selected ? Tokens.alpha(Tokens.accent, 0.14) : "transparent"
                        border.width: Tokens.hairlineWidth
                        border.color: cell.visualFocus ? Tokens.accent : cell.today ? Tokens.hairline : "transparent"
                    }
                }
            }
        }

        RowLayout {
            visible: control.includesTime
            width: parent.width
            spacing: 8

            Text {
                text: "Time"
                textFormat: Text.PlainText
                font.pixelSize: 13 * Tokens.textScale
                color: Tokens.secondaryInk
            }

            KivTextField {
                id: timeField
                objectName: "kivDateTime"
                text: control.timeText
                placeholderText: editor.timeText(control.selection)
                Accessible.name: "Time"
                Layout.fillWidth: true
                onTextEdited: control.timeText = text
                onAccepted: control.applyTimeText()
            }
        }
    }
}
