import QtQuick
import Qiro

// The strip under the columns where the bulk-edit bar sits while tasks are
// selected: made anew each time the selection fills, gone when it empties.
// It is as high as what fills its slot, and nothing without. The bar is given
// by its file, so that its types load at the first selection.
Item {
    id: inset

    objectName: "bulkBarInset"

    property url bar

    implicitHeight: slot.item ? slot.item.implicitHeight : 0

    Loader {
        id: slot
        objectName: "bulkBarSlot"
        anchors.fill: parent
        active: inset.bar.toString().length > 0 && AppModel.selection.hasSelectedTasks
        source: inset.bar
    }
}
