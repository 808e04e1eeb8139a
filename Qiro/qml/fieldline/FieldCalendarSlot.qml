import QtQuick
import Qiro

// Where a field line's calendar opens, made the first time it is wanted:
// a date control costs more to build than the rest of the line, and most
// lines never open it. Once made it stays, so it closes as it always did.
Loader {
    id: slot

    // A FieldLineModel or a TaskInputModel.
    property QtObject lineModel
    property real popoverY
    readonly property bool wanted: lineModel !== null && lineModel.editor !== null && lineModel.editor.calendar !== ""

    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true

    sourceComponent: Item {
        FieldCalendarPopover {
            lineModel: slot.lineModel
            y: slot.popoverY
        }
    }
}
