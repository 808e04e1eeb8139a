import QtQuick
import QiroDesign
import Qiro

// Over the whole window while a task waits for a connection: a scrim (a click
// on it ends the wait) and the connection panel centred above it.
Item {
    id: overlay

    objectName: "connectionOverlay"

    visible: AppModel.handoffs.showsConnectionPrompt

    Rectangle {
        objectName: "connectionScrim"
        anchors.fill: parent
        color: Tokens.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: AppModel.handoffs.cancelPendingConnection()
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }

    Loader {
        active: overlay.visible
        anchors.centerIn: parent
        sourceComponent: ConnectionPanel {}
    }
}
