import QtQuick
import QiroDesign
import Qiro

// The settings pane's cards: the OpenRouter and ChatGPT connection cards with
// the instruction card between them.
Flickable {
    id: cards

    objectName: "barSettingsCards"
    implicitHeight: column.implicitHeight + 2 * AccountStyle.accessPadV
    height: parent ? parent.height : implicitHeight
    contentHeight: implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: AccountStyle.accessPadH
        y: AccountStyle.accessPadV
        width: cards.width - 2 * AccountStyle.accessPadH
        spacing: AccountStyle.buttonSpacing
        ConnectionCards {
            width: parent.width
            focus: true
            barSelection: AppModel.capturePalette.palette ? AppModel.capturePalette.palette.settingsSelection : -1
            between: Component { TalkInstructionsCard {} }
        }
    }
}
