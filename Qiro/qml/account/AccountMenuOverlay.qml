import QtQuick
import QiroDesign
import Qiro

// Over the main window while the account menu is open: a clear layer whose
// click closes the menu, and the panel hung below the account button (never
// nearer than 8 points to the window's edges).
Item {
    id: overlay

    objectName: "accountMenuOverlay"

    MouseArea {
        objectName: "accountMenuDismiss"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: AppModel.accountMenu.closeAccountMenu()
        onWheel: function (wheel) { wheel.accepted = true }
    }

    AccountMenuPanel {
        x: Math.max(AppModel.accountMenu.accountMenuAnchor.x - overlay.mapToItem(null, 0, 0).x, AccountStyle.panelEdge)
        y: Math.max(AppModel.accountMenu.accountMenuAnchor.y + AppModel.accountMenu.accountMenuAnchor.height
                    - overlay.mapToItem(null, 0, 0).y + AccountStyle.panelGap, AccountStyle.panelEdge)
        height: implicitHeight
    }
}
