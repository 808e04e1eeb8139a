import QtQuick
import QtQuick.Window
import QiroDesign

// The window of work in progress (see KivModal::runProgress): a KivDialog
// card with the title, a line saying what is being done, a bar that fills as
// the work goes (`fraction` 0 to 1; below 0 a segment sweeps to and fro, or
// stands still with reduced motion) and Cancel while the work may stop.
// Escape and closing the window cancel too, while `cancellable`.
Window {
    id: panel

    property string dialogTitle
    property string detail
    property real fraction: -1
    property bool cancellable: true
    property bool cancelled: false

    signal cancelRequested()

    function cancel() {
        if (!panel.cancellable || panel.cancelled)
            return
        panel.cancelled = true
        panel.cancelRequested()
    }

    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    title: dialogTitle
    color: Tokens.surface
    width: card.implicitWidth
    height: card.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    onClosing: (close) => {
        // Work that cannot stop keeps its window until it is done.
        if (!panel.cancellable) {
            close.accepted = false
            return
        }
        panel.cancel()
    }
    Component.onCompleted: card.forceActiveFocus()
    onActiveChanged: {
        if (active)
            card.forceActiveFocus()
    }

    KivDialog {
        id: card
        objectName: "kivProgressCard"
        anchors.fill: parent
        title: panel.dialogTitle
        detail: panel.detail
        focus: true

        Item {
            id: track
            objectName: "kivProgressBar"
            width: parent.width
            height: 6

            readonly property bool busy: panel.fraction < 0
            readonly property real value: busy ? 0 : Math.min(1, panel.fraction)
            // The sweeping segment's place, 0 to 1.
            property real sweep: 0

            Accessible.role: Accessible.ProgressBar
            Accessible.name: panel.detail
            Accessible.description: busy ? "" : Math.round(value * 100) + "%"

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Tokens.hairline
            }
            Rectangle {
                objectName: "kivProgressFill"
                readonly property real segment: track.width * 0.3
                x: track.busy ? (track.width - segment) * track.sweep : 0
                width: track.busy ? segment : Math.max(height, track.width * track.value)
                height: parent.height
                radius: height / 2
                color: Tokens.accent
                Behavior on width {
                    enabled: !track.busy && !Tokens.reduceMotion
                    NumberAnimation { duration: 120 }
                }
            }
            SequentialAnimation on sweep {
                running: track.busy && !Tokens.reduceMotion && panel.visible
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 1; duration: 900; easing.type: Easing.InOutSine }
                NumberAnimation { from: 1; to: 0; duration: 900; easing.type: Easing.InOutSine }
            }
        }

        actions: KivButton {
            objectName: "kivProgressCancel"
            text: "Cancel"
            role: KivButton.RoleCancel
            kind: KivButton.Quiet
            // Shown throughout, so the card keeps its size; off while the
            // work can no longer stop.
            enabled: panel.cancellable && !panel.cancelled
            onClicked: panel.cancel()
        }

        Keys.onEscapePressed: panel.cancel()
    }
}
