import QtQuick
import QiroDesign
import Qiro

// The capture panel over the page: a scrim over the whole window and the
// capture card on it, 96 below the top. The card is made on the first
// presentation and stays in the tree while the panel is hidden (transparent,
// not hit-testable, hidden from accessibility) so it keeps its input; a click
// on the scrim closes the panel.
Item {
    id: overlay

    objectName: "captureOverlay"
    readonly property bool shown: AppModel.capturePalette.capturePanelPresented

    visible: opacity > 0
    // Made when first presented (Main.qml), it still fades in from nothing.
    opacity: 0
    Component.onCompleted: opacity = Qt.binding(() => overlay.shown ? 1 : 0)
    enabled: shown
    Accessible.ignored: !shown
    Behavior on opacity {
        enabled: !AppModel.windowState.reduceMotion
        NumberAnimation { duration: Tokens.motionShort }
    }

    Rectangle {
        objectName: "captureScrim"
        anchors.fill: parent
        color: Tokens.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: AppModel.capturePalette.closeCapturePanel()
        }
    }

    // Presented once: the card is kept from then on.
    property bool presented: false
    onShownChanged: if (shown) presented = true

    Loader {
        id: cardLoader
        active: AppModel.capturePalette.palette !== null && (overlay.shown || overlay.presented)
        x: Math.round((overlay.width - width) / 2)
        y: PaletteStyle.cardTop
        width: Math.min(PaletteStyle.cardWidth, overlay.width - 2 * PaletteStyle.cardMargin)
        sourceComponent: CommandPaletteView {
            shown: overlay.shown
            // Clicks on the card stay on the card.
            MouseArea { anchors.fill: parent; z: -2; acceptedButtons: Qt.AllButtons }
        }
    }
}
