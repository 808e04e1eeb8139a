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
        if (item.opensDialog) {
            if (item.menuSurface)
                item.menuSurface.dismiss()
            KivLater.call(item, item.triggered)
        } else {
            item.triggered()
            if (item.menuSurface)
                item.menuSurface.dismiss()
        }
    }
}
