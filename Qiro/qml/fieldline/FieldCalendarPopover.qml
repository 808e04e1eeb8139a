import QtQuick
import QiroDesign
import Qiro

// The calendar of a field line: open while its editor names a date, start
// or reminder kind in `calendar`. "Use date" (or "Add reminder", enabled
// only for a later time) writes the chosen day as field words; Cancel, Escape
// or a click outside closes it without a change.
KivPopover {
    id: popover

    // A FieldLineModel or a TaskInputModel: both offer the calendar's values.
    property QtObject lineModel
    readonly property bool wanted: lineModel && lineModel.editor !== null && lineModel.editor.calendar !== ""

    objectName: "fieldCalendar"
    width: FieldLineStyle.calendarWidth
    padding: FieldLineStyle.calendarPadding
    visible: wanted
    onClosed: if (lineModel) lineModel.cancelCalendar()

    contentItem: Column {
        spacing: FieldLineStyle.calendarSpacing

        KivDateControl {
            id: control
            objectName: "fieldCalendarControl"
            width: parent.width
            title: popover.lineModel ? popover.lineModel.calendarTitle : ""
            includesTime: popover.lineModel ? popover.lineModel.calendarIncludesTime : true
            now: popover.lineModel ? popover.lineModel.now : new Date()
            Binding on selection {
                when: popover.lineModel !== null
                value: popover.lineModel ? popover.lineModel.calendarDate : new Date()
            }
            onSelectionChanged: if (popover.lineModel) popover.lineModel.calendarDate = selection
        }
        Item {
            width: parent.width
            height: useButton.implicitHeight
            KivButton {
                objectName: "fieldCalendarCancel"
                text: "Cancel"
                anchors.left: parent.left
                onClicked: popover.lineModel.cancelCalendar()
            }
            KivButton {
                id: useButton
                objectName: "fieldCalendarUse"
                kind: KivButton.Filled
                anchors.right: parent.right
                text: popover.lineModel ? popover.lineModel.calendarActionTitle : ""
                enabled: popover.lineModel && popover.lineModel.calendarCanUse
                onClicked: popover.lineModel.useCalendarDate()
            }
        }
    }
}
