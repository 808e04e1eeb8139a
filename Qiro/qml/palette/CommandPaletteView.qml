import QtQuick
import QiroDesign
import Qiro

// The capture card: one line typed the way the quick-add parser reads it,
// and under it the chips of the fields the line will give the task, with a
// note, the reminder message or the key hint at the trailing end. The card
// owns no state: the line lives in the palette model, every action is an
// application-model operation. While `shown` is false the card refuses focus
// and its focus request is pinned to 0, so each presentation focuses the line
// once and selects it.
Item {
    id: card

    property CommandPaletteModel paletteModel: AppModel.capturePalette.palette
    property bool shown: false
    readonly property real scale: Tokens.textScale

    objectName: "capturePaletteCard"
    implicitWidth: PaletteStyle.cardWidth
    implicitHeight: content.implicitHeight + 2 * PaletteStyle.cardPadding

    Accessible.role: Accessible.Grouping
    Accessible.name: "Add task"

    CaptureChips {
        id: chips
        store: AppModel.store
        capture: AppModel.capturePalette
        page: AppModel.page
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: PaletteStyle.cardRadius
        color: Tokens.surfaceAlt
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline
    }
    KivShadow {
        anchors.fill: surface
        source: surface
        z: -1
        radius: PaletteStyle.cardShadowRadius
        samples: 2 * PaletteStyle.cardShadowRadius + 1
        verticalOffset: PaletteStyle.cardShadowOffset
        color: Tokens.alpha(Tokens.constant("black", true), PaletteStyle.cardShadowOpacity)
    }

    Column {
        id: content
        x: PaletteStyle.cardPadding
        y: PaletteStyle.cardPadding
        width: card.width - 2 * PaletteStyle.cardPadding
        spacing: PaletteStyle.cardSpacing

        Row {
            id: inputRow
            z: 1
            width: parent.width
            spacing: PaletteStyle.cardSpacing

            Item {
                width: PaletteStyle.symbolFrame
                height: PaletteStyle.symbolFrame
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
                Glyph {
                    anchors.centerIn: parent
                    name: "plus.square"
                    size: PaletteStyle.symbolSize * card.scale
                    color: Tokens.accent
                }
            }

            // The typed line with its field pills and the suggestions for
            // the word at the caret (Tab takes one, Ctrl+Down the calendar).
            TaskInputField {
                id: field
                objectName: "captureInput"
                anchors.verticalCenter: parent.verticalCenter
                width: inputRow.width - PaletteStyle.symbolFrame - PaletteStyle.cardSpacing - PaletteStyle.inputPull
                height: PaletteStyle.inputHeight * card.scale
                x: PaletteStyle.inputPull
                text: card.paletteModel ? card.paletteModel.text : ""
                literal: card.paletteModel ? card.paletteModel.literal : []
                projectID: AppModel.capturePalette.captureProjectID
                placeholder: "What should get done?"
                fontSize: PaletteStyle.inputFontSize * card.scale
                focusEnabled: card.shown
                focusRequest: card.shown && card.paletteModel ? card.paletteModel.focusRequest : 0
                selectsOnFocus: true
                overridesMove: card.paletteModel ? card.paletteModel.isSettingsCommand : false
                onTextEdited: (text) => { if (card.paletteModel) card.paletteModel.text = text }
                onLiteralEdited: (literal) => { if (card.paletteModel) card.paletteModel.literal = literal }
                onMoveOverridden: (step) => AppModel.sidePane.openSettingsPane(step)
                onSubmitted: AppModel.capturePalette.addFromPaletteText(AppModel.windowState.reduceMotion)
                onCancelled: {
                    if (AppModel.capturePalette.capturePanelPresented)
                        AppModel.capturePalette.closeCapturePanel()
                    else
                        AppModel.capturePalette.closePalette()
                }
            }
        }

        Item {
            id: chipRow
            width: parent.width
            height: Math.max(restLine.height, message.height, hint.height)

            FieldRestLine {
                id: restLine
                objectName: "captureChips"
                x: PaletteStyle.chipRowLeading
                anchors.verticalCenter: parent.verticalCenter
                width: chipRow.width - x - PaletteStyle.chipRowSpacing - chipRow.trailing.width
                values: chips.values
                showsProject: true
            }

            readonly property string messageText: card.paletteModel
                ? (card.paletteModel.note.length > 0 ? card.paletteModel.note : card.paletteModel.reminderNote) : ""
            readonly property Item trailing: messageText.length > 0 ? message : hint

            Text {
                id: message
                objectName: "captureMessage"
                visible: chipRow.messageText.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // Beside the suggestions while they show (they lie over the
                // row), on as many lines as that takes: never under them.
                readonly property real besideChoices: field.choicesRight > 0
                    ? chipRow.width - (field.x + field.choicesRight) - PaletteStyle.chipRowSpacing : -1
                width: Math.min(implicitWidth, besideChoices >= 0 ? besideChoices
                                                                  : (chipRow.width - PaletteStyle.chipRowLeading) / 2)
                text: chipRow.messageText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: besideChoices >= 0 ? 12 : 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                font.pixelSize: PaletteStyle.chipFontSize * card.scale
                color: Tokens.secondaryInk
                Accessible.name: text
            }

            Text {
                id: hint
                objectName: "captureHint"
                visible: !message.visible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Enter adds · Esc"
                textFormat: Text.PlainText
                font.pixelSize: PaletteStyle.chipFontSize * card.scale
                color: Tokens.faintInk
            }
        }
    }

    // A presentation focuses the line once the card may take focus (also
    // when the card is made by its first presentation).
    onShownChanged: if (shown) KivLater.call(card, () => field.requestFocus(true))
    Component.onCompleted: if (shown) KivLater.call(card, () => field.requestFocus(true))
}
