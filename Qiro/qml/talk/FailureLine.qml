import QtQuick
import QiroDesign
import Qiro

// The failed send's one sentence, wrapped as far as it needs, and the
// button of what it offers ("Connect", "Reconnect…", "Open Settings",
// "Try again"); its height goes back to the bar.
Item {
    id: line

    property FloatingCommandBarModel barModel

    objectName: "talkFailureLine"
    implicitHeight: column.implicitHeight + 2 * TalkStyle.failurePadding
    onImplicitHeightChanged: if (barModel) barModel.recordFailureHeight(implicitHeight)
    Component.onCompleted: if (barModel) barModel.recordFailureHeight(implicitHeight)

    Column {
        id: column
        x: TalkStyle.failurePadding
        y: TalkStyle.failurePadding
        width: line.width - 2 * TalkStyle.failurePadding
        spacing: TalkStyle.failureSpacing
        Text {
            objectName: "talkFailureText"
            width: parent.width
            text: AppModel.talkState.failure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: TalkStyle.barFontSize * Tokens.textScale
            color: Tokens.ink
        }
        TalkTextButton {
            objectName: "talkFailureOffer"
            visible: text.length > 0
            text: AppModel.talkState.failureOfferTitle
            fontSize: TalkStyle.barFontSize * Tokens.textScale
            onClicked: line.barModel.takeOffer()
        }
    }
}
