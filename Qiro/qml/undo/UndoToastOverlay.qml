import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The undo toast: a card at the bottom centre of the window that says what
// the last change did and, when it can be taken back, offers Undo (a notice
// may offer its own action instead, such as Show Folder); a notice without
// Undo wraps rather than losing words. Laid over the whole window as its top
// layer; only the card takes clicks.
//
// Each toast gets a card of its own (by the toast's id): a new toast slides
// in from the bottom edge while the old card slides out, and with reduced
// motion they only fade. The card stays clear of the assistant sheet.
Item {
    id: overlay

    objectName: "undoToastOverlay"
    // The card slides in from the overlay's foot. While the bulk bar shows
    // under it, an unclipped card would pass over the bar's buttons and take
    // their clicks; clipped, it rises from behind the bar.
    clip: true

    // The owner's text size as a factor (1.0 for the default size).
    property real textScale: Tokens.textScale
    property bool reduceMotion: AppModel.windowState.reduceMotion
    // The card on screen, or null.
    property Item card: null

    // The widest a card may be here.
    readonly property real availableWidth: Math.max(0, Math.min(Tokens.toastMaxWidth,
                                                                width - 2 * Tokens.toastSideInset))

    function showToast() {
        const toast = AppModel.undoToasts.undoToast;
        if (card && card.toastId === toast.id) {
            // The same toast brought up to date (a change not saved yet).
            if (toast.shown)
                card.text = toast.text;
            return;
        }
        if (card)
            card.leave();
        card = toast.shown ? cardComponent.createObject(overlay, {
            toastId: toast.id,
            text: toast.text,
            allowsUndo: toast.allowsUndo,
            actionTitle: toast.actionTitle
        }) : null;
    }

    Connections {
        target: AppModel.undoToasts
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
            // A notice's own action; it takes the button's place.
            property string actionTitle
            readonly property bool hasButton: allowsUndo || actionTitle !== ""
            property bool leaving: false
            // 0 on screen, 1 below the window's bottom edge.
            property real away: 1

            readonly property real contentWidth: label.width
                                                 + (hasButton ? Tokens.spacingGroup + undoButton.implicitWidth : 0)

            function leave() {
                leaving = true;
                enter.stop();
                exit.start();
            }

            width: Math.ceil(contentWidth + 2 * Tokens.toastPaddingH)
            // Whole pixels, so the hairline border is drawn crisp on its row.
            height: Math.ceil(Math.max(label.implicitHeight, hasButton ? undoButton.implicitHeight : 0)
                              + 2 * Tokens.toastPaddingV)
            x: Math.round((overlay.width - width) / 2)
            y: Math.round(overlay.height - Tokens.toastBottomInset - AppModel.sidePane.sheetClearance - height
                          + (overlay.reduceMotion ? 0 : away * (Tokens.toastBottomInset + AppModel.sidePane.sheetClearance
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
                duration: Tokens.motionShort
                easing.type: Easing.OutCubic
                onFinished: AccessibleAlert.post(card)
            }
            SequentialAnimation {
                id: exit
                NumberAnimation {
                    target: card
                    property: "away"
                    to: 1
                    duration: Tokens.motionShort
                    easing.type: Easing.OutCubic
                }
                ScriptAction { script: card.destroy() }
            }

            // Clicks on the card stay on the card.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            KivShadow {
                anchors.fill: background
                source: background
            }

            Rectangle {
                id: background
                anchors.fill: parent
                radius: Tokens.radiusCard
                color: Tokens.surface
                border.color: Tokens.hairline
                border.width: Tokens.hairlineWidth
            }

            Text {
                id: label
                objectName: "undoToastText"
                anchors.left: parent.left
                anchors.leftMargin: Tokens.toastPaddingH
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, overlay.availableWidth - 2 * Tokens.toastPaddingH
                                - (card.hasButton ? Tokens.spacingGroup + undoButton.implicitWidth : 0))
                text: card.text
                textFormat: Text.PlainText
                color: Tokens.ink
                font.pixelSize: Tokens.fontSizeSmall * overlay.textScale
                // A change's words stay on one line, a long title cut in its
                // middle. A notice (no Undo) is a sentence to read whole, such
                // as a failed save saying what to do at its end: it wraps, and
                // only one longer than three lines loses its end.
                wrapMode: card.allowsUndo ? Text.NoWrap : Text.Wrap
                maximumLineCount: card.allowsUndo ? 1 : 3
                elide: card.allowsUndo ? Text.ElideMiddle : Text.ElideRight
            }

            AbstractButton {
                id: undoButton
                objectName: "undoToastButton"
                visible: card.hasButton
                enabled: !card.leaving
                anchors.left: label.right
                anchors.leftMargin: Tokens.spacingGroup
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                padding: 0
                text: card.actionTitle !== "" ? card.actionTitle : qsTr("Undo")

                Accessible.name: text
                Accessible.description: card.actionTitle !== "" ? "" : qsTr("Takes back this change")

                contentItem: Text {
                    text: undoButton.text
                    textFormat: Text.PlainText
                    color: Tokens.accent
                    font.pixelSize: Tokens.fontSizeSmall * overlay.textScale
                    font.weight: Font.DemiBold
                }
                background: null

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                onClicked: card.actionTitle !== "" ? AppModel.undoToasts.actOnToast() : AppModel.undoToasts.undoFromToast()
            }
        }
    }
}
