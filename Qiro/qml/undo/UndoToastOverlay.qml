import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import QiroDesign
import Qiro

// The undo toast: a card at the bottom centre of the window that says what
// the last change did and, when it can be taken back, offers Undo. Laid over
// the whole window as its top layer; only the card takes clicks.
//
// Each toast gets a card of its own (by the toast's id): a new toast slides
// in from the bottom edge while the old card slides out, and with reduced
// motion they only fade. The card stays clear of the assistant sheet.
Item {
    id: overlay

    objectName: "undoToastOverlay"

    // The owner's text size as a factor (1.0 for the default size).
    property real textScale: 1.0
    property bool reduceMotion: AppModel.reduceMotion
    // The card on screen, or null.
    property Item card: null

    // The widest a card may be here.
    readonly property real availableWidth: Math.max(0, Math.min(ToastStyle.maxWidth,
                                                                width - 2 * ToastStyle.sideInset))

    function showToast() {
        const toast = AppModel.undoToast;
        if (card && card.toastId === toast.id)
            return;
        if (card)
            card.leave();
        card = toast.shown ? cardComponent.createObject(overlay, {
            toastId: toast.id,
            text: toast.text,
            allowsUndo: toast.allowsUndo
        }) : null;
    }

    Connections {
        target: AppModel
        function onUndoToastChanged() { overlay.showToast() }
    }
    Component.onCompleted: showToast()

    Component {
        id: cardComponent

        Item {
            id: card

            objectName: "undoToastCard"

            property string toastId
            property string text
            property bool allowsUndo
            property bool leaving: false
            // 0 on screen, 1 below the window's bottom edge.
            property real away: 1

            readonly property real contentWidth: label.width
                                                 + (allowsUndo ? ToastStyle.spacing + undoButton.implicitWidth : 0)

            function leave() {
                leaving = true;
                enter.stop();
                exit.start();
            }

            width: Math.ceil(contentWidth + 2 * ToastStyle.paddingH)
            height: Math.max(label.implicitHeight, allowsUndo ? undoButton.implicitHeight : 0)
                    + 2 * ToastStyle.paddingV
            x: Math.round((overlay.width - width) / 2)
            y: Math.round(overlay.height - ToastStyle.bottomInset - AppModel.sheetClearance - height
                          + (overlay.reduceMotion ? 0 : away * (ToastStyle.bottomInset + AppModel.sheetClearance
                                                                 + height)))
            opacity: 1 - away

            Accessible.role: Accessible.AlertMessage
            Accessible.name: card.text

            Component.onCompleted: enter.start()

            NumberAnimation {
                id: enter
                target: card
                property: "away"
                to: 0
                duration: ToastStyle.motionDuration
                easing.type: Easing.OutCubic
                onFinished: AccessibleAlert.post(card)
            }
            SequentialAnimation {
                id: exit
                NumberAnimation {
                    target: card
                    property: "away"
                    to: 1
                    duration: ToastStyle.motionDuration
                    easing.type: Easing.OutCubic
                }
                ScriptAction { script: card.destroy() }
            }

            // Clicks on the card stay on the card.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            DropShadow {
                anchors.fill: background
                source: background
                horizontalOffset: 0
                verticalOffset: ToastStyle.shadowOffsetY
                radius: ToastStyle.shadowRadius
                samples: 2 * ToastStyle.shadowRadius + 1
                color: ToastStyle.shadow
                transparentBorder: true
            }

            Rectangle {
                id: background
                anchors.fill: parent
                radius: ToastStyle.radius
                color: ToastStyle.fill
                border.color: ToastStyle.border
                border.width: ToastStyle.borderWidth
            }

            Text {
                id: label
                objectName: "undoToastText"
                anchors.left: parent.left
                anchors.leftMargin: ToastStyle.paddingH
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, overlay.availableWidth - 2 * ToastStyle.paddingH
                                - (card.allowsUndo ? ToastStyle.spacing + undoButton.implicitWidth : 0))
                text: card.text
                textFormat: Text.PlainText
                color: ToastStyle.text
                font.pixelSize: ToastStyle.fontSize * overlay.textScale
                elide: Text.ElideMiddle
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }

            AbstractButton {
                id: undoButton
                objectName: "undoToastButton"
                visible: card.allowsUndo
                enabled: !card.leaving
                anchors.left: label.right
                anchors.leftMargin: ToastStyle.spacing
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                padding: 0
                text: qsTr("Undo")

                Accessible.name: text
                Accessible.description: qsTr("Takes back this change")

                contentItem: Text {
                    text: undoButton.text
                    textFormat: Text.PlainText
                    color: ToastStyle.action
                    font.pixelSize: ToastStyle.fontSize * overlay.textScale
                    font.weight: Font.DemiBold
                }
                background: null

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                onClicked: AppModel.undoFromToast()
            }
        }
    }
}
