import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A dialog as a sheet: a modal pop-over centred on the window over a scrim,
// holding a KivDialog card with `title`, an optional `message` and the
// content and `actions` declared on the sheet. Any KivDialogButton closes it
// after its action; Escape closes it (or presses the button that owns
// Escape); it opens with the keyboard on the button Return presses. Open it
// with open(); `onClosed` tells the caller it went away.
T.Popup {
    id: sheet

    property string title
    property string message
    default property alias content: card.content
    property alias actions: card.actions
    readonly property alias card: card

    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    anchors.centerIn: T.Overlay.overlay
    padding: 0

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    T.Overlay.modal: Rectangle {
        color: Tokens.scrim
    }

    background: Item {
        KivShadow {
            anchors.fill: frame
            source: frame
            radius: 24
            samples: 33
            verticalOffset: 8
        }

        ContinuousRect {
            id: frame
            anchors.fill: parent
            radius: Tokens.radiusSheet
            color: Tokens.surface
            borderColor: Tokens.hairline
            borderWidth: Tokens.hairlineWidth
        }
    }

    contentItem: Item {
        implicitWidth: card.implicitWidth
        implicitHeight: card.implicitHeight
        // The card has no corners of its own; the sheet's frame rounds it.
        clip: true

        KivDialog {
            id: card
            anchors.fill: parent
            anchors.margins: Tokens.hairlineWidth
            title: sheet.title
            detail: ""
            fill: "transparent"
            focus: true
            onDismissRequested: sheet.close()

            Text {
                objectName: "kivDialogMessage"
                width: parent ? parent.width : 0
                visible: sheet.message.length > 0
                text: sheet.message
                textFormat: Text.PlainText
                font.pixelSize: 13 * Tokens.textScale
                color: Tokens.secondaryInk
                wrapMode: Text.Wrap
            }
        }
    }

    onAboutToShow: card.refreshButtons()
    // The keyboard starts on the button Return presses (a sheet with a
    // field gives it to its field after this).
    onOpened: card.focusDefault()
}
