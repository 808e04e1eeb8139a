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

    // Reading `active`, `sourceComponent` or `host` may run a binding not
    // yet run, and making a part runs its bindings: either may ask for a
    // sync again. A sync within the making waits for it to end, and the
    // item is looked at only once the other properties are read, so a part
    // is never made twice.
    property bool making: false
    property bool askedAgain: false

    function drop() {
        const part = slot.item
        slot.item = null
        part.visible = false  // destroy() waits for the event loop
        part.destroy()
    }

    function sync() {
        if (slot.making) {
            slot.askedAgain = true
            return
        }
        const active = slot.active
        const component = slot.sourceComponent
        const host = slot.host
        if (active && component && host && !slot.item) {
            slot.making = true
            const made = component.createObject(host)
            slot.making = false
            slot.item = made
            if (slot.askedAgain) {
                slot.askedAgain = false
                if (slot.item && component !== slot.sourceComponent)
                    drop()
                sync()
            }
        } else if (!active && slot.item && !slot.keep) {
            drop()
        }
    }

    onSourceComponentChanged: {
        if (slot.item)
            drop()
        sync()
    }
    onActiveChanged: sync()
    onHostChanged: sync()
    Component.onCompleted: sync()
}
