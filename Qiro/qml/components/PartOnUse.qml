import QtQuick

// A part made from `sourceComponent` into `host` while `active`, and dropped
// when it stops (unless `keep`). Like a Loader, but no item of its own: a row
// has many rare parts (the selection bar, the drop line, the editor, a card's
// chrome), and an idle Loader for each would cost an item per row. The part
// places itself (anchors or x/y against the host) and, since it joins the
// host's children last, sets its own `z` where it must draw under siblings.
// A new `sourceComponent` while one is made replaces it.
QtObject {
    id: slot

    property Component sourceComponent
    property bool active: false
    // Made once, kept after: for parts that come and go often.
    property bool keep: false
    property Item host: null
    property Item item: null

    function sync() {
        if (slot.active && !slot.item && slot.sourceComponent && slot.host) {
            slot.item = slot.sourceComponent.createObject(slot.host)
        } else if (!slot.active && slot.item && !slot.keep) {
            const part = slot.item
            slot.item = null
            part.visible = false  // destroy() waits for the event loop
            part.destroy()
        }
    }

    onSourceComponentChanged: {
        if (slot.item) {
            const part = slot.item
            slot.item = null
            part.visible = false  // destroy() waits for the event loop
            part.destroy()
        }
        sync()
    }
    onActiveChanged: sync()
    onHostChanged: sync()
    Component.onCompleted: sync()
}
