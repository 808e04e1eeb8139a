import QtQuick
import Qiro

// Where a field line's calendar opens, loaded and made the first time it is
// wanted: a date control costs more to build than the rest of the line, and
// most lines never open it. Once made it stays, so it closes as it always did.
Loader {
    id: slot

    // A FieldLineModel or a TaskInputModel.
    property QtObject lineModel
    property real popoverY
    readonly property bool wanted: lineModel !== null && lineModel.editor !== null && lineModel.editor.calendar !== ""

    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: {
        // The pop-over's place is the slot's own.
        setSource("FieldCalendarPopover.qml", {
            lineModel: Qt.binding(() => slot.lineModel),
            y: Qt.binding(() => slot.popoverY)
        })
        if (wanted)
            active = true
    }
}
