import QtQuick
import QiroDesign

// One item of a menu: a Menu row that runs `triggered` and then closes the
// whole chain. An item that opens a dialog (`opensDialog`) closes the chain
// first and runs `triggered` on the next turn of the event loop, so the
// dialog never opens under a menu.
KivButton {
    id: item

    property bool opensDialog: false

    signal triggered()

    kind: KivButton.Menu
    // It orders its own closing.
    keepsMenuOpen: true

    onClicked: {
        // Found before the action runs: an action may remake the very items
        // of its menu, this one with them.
        const surface = item.menuSurface
        KivOpenPopovers.trace(item, surface ? "chosen" : "chosen outside any menu")
        if (item.opensDialog) {
            if (surface)
                surface.dismiss()
            KivLater.call(item, item.triggered)
        } else {
            item.triggered()
            if (surface)
                surface.dismiss()
        }
    }
}
