import QtQuick
import QiroDesign

// `held` follows whether `item` shows, but turns false only once the window
// has drawn a frame without it, and on a later turn: what a page being left
// lets go of goes after the next page is on screen, not in the switch's
// turn. Shown again before then, it stays true and nothing is made twice.
QtObject {
    id: keeper

    required property Item item
    readonly property bool shown: item.visible
    property bool held: false
    // 0: nothing to wait for; 1: waiting for the next frame to start;
    // 2: waiting for that frame to reach the screen.
    property int stage: 0

    Component.onCompleted: held = shown
    onShownChanged: {
        if (shown) {
            keeper.stage = 0
            keeper.held = true
        } else if (keeper.held) {
            if (keeper.item.Window.window)
                keeper.stage = 1
            else
                keeper.letGo()
        }
    }
    property Connections frames: Connections {
        target: keeper.stage > 0 ? keeper.item.Window.window : null
        function onAfterAnimating() {
            if (keeper.stage === 1)
                keeper.stage = 2
        }
        function onFrameSwapped() {
            if (keeper.stage === 2)
                KivLater.call(keeper, keeper.letGo)
        }
    }
    function letGo() {
        if (keeper.shown)
            return
        keeper.stage = 0
        keeper.held = false
    }
}
