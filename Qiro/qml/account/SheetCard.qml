import QtQuick
import QiroDesign
import Qiro

// A sheet over the main window: a scrim, and a card with a title, "Done" at
// its trailing edge, a line under the title and the sheet's content below.
// "Done", Escape or a click on the scrim dismiss it.
FocusScope {
    id: sheet

    property string title
    property string subtitle
    property alias card: card
    property alias doneButton: done
    default property alias content: body.data
    signal dismissed()

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: sheet.dismissed()

    Rectangle {
        anchors.fill: parent
        color: Tokens.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: sheet.dismissed()
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }

    KivShadow {
        anchors.fill: card
        source: card
    }
    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(AccountStyle.activityWidth, sheet.width - 2 * AccountStyle.activityPadding)
        height: Math.min(AccountStyle.activityHeight, sheet.height - 2 * AccountStyle.activityPadding)
        radius: Tokens.radiusSheet
        color: Tokens.deepBackground
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        MouseArea { anchors.fill: parent }

        Item {
            id: top
            x: AccountStyle.activityPadding
            y: AccountStyle.activityPadding
            width: card.width - 2 * AccountStyle.activityPadding
            height: Math.max(titleText.implicitHeight, done.implicitHeight)
            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.title
                textFormat: Text.PlainText
                font.pixelSize: AccountStyle.activityTitleSize
                font.weight: Font.Bold
                color: Tokens.ink
            }
            KivButton {
                id: done
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Done"
                onClicked: sheet.dismissed()
            }
        }
        Text {
            id: subtitleText
            x: AccountStyle.activityPadding
            anchors.top: top.bottom
            anchors.topMargin: AccountStyle.activitySpacing
            width: top.width
            text: sheet.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.activityDateSize
            color: Tokens.secondaryInk
        }
        Item {
            id: body
            x: AccountStyle.activityPadding
            anchors.top: subtitleText.bottom
            anchors.topMargin: AccountStyle.activitySpacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: AccountStyle.activityPadding
            width: top.width
        }
    }
}
