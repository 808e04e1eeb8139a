import QtQuick
import QiroDesign

// Gives `view` its `model` only while the view shows: a page kept hidden
// while another shows lets go of its delegates (cards and rows hold
// megabytes), once the next page is drawn, and, shown again, takes the model
// back on the next turn, once the model has caught up with the store, at the
// scroll place it left.
QtObject {
    id: holder

    required property Flickable view
    required property var model
    readonly property bool shown: view.visible
    // Counted from the view's start (its margin included): a view first
    // given its model when shown starts there, not scrolled into its margin.
    property point keptPlace: Qt.point(0, 0)

    // Letting go of the rows costs about as much as making the next page's:
    // it waits until that page is on screen.
    property ShownUntilDrawn keeper: ShownUntilDrawn {
        item: holder.view
        onHeldChanged: if (!held) holder.letGo()
    }

    Component.onCompleted: view.model = shown ? model : null
    onShownChanged: {
        if (shown) {
            KivLater.call(holder, holder.give)
        } else if (view.model !== null) {
            holder.keptPlace = Qt.point(view.contentX - view.originX + view.leftMargin,
                                         view.contentY - view.originY + view.topMargin)
        }
    }
    function letGo() {
        if (holder.shown || view.model === null)
            return
        // Nothing kept for reuse either: a delegate kept back would show
        // what its row was when the view let go of it.
        const reuse = view.reuseItems
        view.reuseItems = false
        view.model = null
        view.reuseItems = reuse
    }
    function give() {
        if (!holder.shown || view.model !== null)
            return
        view.model = holder.model
        view.forceLayout()
        view.contentX = Math.max(view.originX - view.leftMargin,
                                 Math.min(view.originX - view.leftMargin + holder.keptPlace.x,
                                          view.originX + view.contentWidth + view.rightMargin - view.width))
        view.contentY = Math.max(view.originY - view.topMargin,
                                 Math.min(view.originY - view.topMargin + holder.keptPlace.y,
                                          view.originY + view.contentHeight + view.bottomMargin - view.height))
    }
}
