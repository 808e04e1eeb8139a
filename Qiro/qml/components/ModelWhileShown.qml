import QtQuick
import QiroDesign

// Gives `view` its `model` only while the view shows: a page kept hidden
// while another shows lets go of its delegates (cards and rows hold
// megabytes) and, shown again, takes the model back on the next turn, once
// the model has caught up with the store, at the scroll place it left.
QtObject {
    id: holder

    required property Flickable view
    required property var model
    readonly property bool shown: view.visible
    property point keptPlace: Qt.point(0, 0)

    Component.onCompleted: view.model = shown ? model : null
    onShownChanged: {
        if (shown) {
            KivLater.call(holder, holder.give)
        } else if (view.model !== null) {
            holder.keptPlace = Qt.point(view.contentX - view.originX, view.contentY - view.originY)
            // Nothing kept for reuse either: a delegate kept back would show
            // what its row was when the view let go of it.
            const reuse = view.reuseItems
            view.reuseItems = false
            view.model = null
            view.reuseItems = reuse
        }
    }
    function give() {
        if (!holder.shown || view.model !== null)
            return
        view.model = holder.model
        view.forceLayout()
        view.contentX = Math.max(view.originX - view.leftMargin,
                                 Math.min(view.originX + holder.keptPlace.x,
                                          view.originX + view.contentWidth + view.rightMargin - view.width))
        view.contentY = Math.max(view.originY - view.topMargin,
                                 Math.min(view.originY + holder.keptPlace.y,
                                          view.originY + view.contentHeight + view.bottomMargin - view.height))
    }
}
