import QtQuick
import Qiro

// The strip under the columns where the bulk-edit bar sits while tasks are
// selected: made anew each time the selection fills, gone when it empties.
// It is as high as what fills its slot, and nothing without.
Item {
    id: inset

    objectName: "bulkBarInset"

    property Component bar

    implicitHeight: slot.item ? slot.item.implicitHeight : 0

    Loader {
        id: slot
        objectName: "bulkBarSlot"
        anchors.fill: parent
        active: inset.bar !== null && AppModel.hasSelectedTasks
        sourceComponent: inset.bar
    }
}
