import QtQuick
import QiroDesign
import Qiro

// The command bar over the foot of the page area, on its fade: both kept off
// the day plan's column on Today, the bar at least 592 wide while a task
// check is open. Nothing shows on the start page alone; while the capture
// panel borrows the palette the bar stays in place but is invisible and takes
// no clicks.
Item {
    id: overlay

    property bool snapshot: false
    readonly property alias overlayModel: model

    objectName: "commandBarOverlay"

    CommandBarOverlayModel {
        id: model
        windowState: AppModel.windowState
        page: AppModel.page
        sidePane: AppModel.sidePane
        capture: AppModel.capturePalette
        onboarding: AppModel.onboarding
        store: AppModel.store
        snapshot: overlay.snapshot
    }

    Item {
        id: stack
        visible: model.exists
        opacity: model.hidden ? 0 : 1
        enabled: !model.hidden
        Accessible.ignored: model.hidden
        width: model.barWidth(model.besidePlan, model.checkOpen, overlay.width)
        height: overlay.height

        CommandBarFade {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: model.barWidth(model.besidePlan, false, overlay.width)
            height: model.fadeHeight(Tokens.textScale)
            solidStop: model.fadeSolidStop(Tokens.textScale)
        }
        // A fresh bar each time the overlay comes back.
        Loader {
            id: barSlot
            active: model.exists
            anchors.bottom: parent.bottom
            anchors.bottomMargin: TalkStyle.barMargin
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(TalkStyle.barMaxWidth, Math.max(0, stack.width - 2 * TalkStyle.barMargin))
            height: item ? item.implicitHeight : 0
            // Loaded when the bar first shows, just after the first frame.
            Component.onCompleted: setSource("FloatingCommandBar.qml", {
                availableHeight: Qt.binding(() => overlay.height)
            })
        }
    }
}
