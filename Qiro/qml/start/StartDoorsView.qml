import QtQuick
import QiroDesign
import Qiro

// The connection doors: six main doors and, under "Connections", four more,
// two to a row; the line under them (one line's height even when empty);
// "Try again" after a failed local look; "Use a key instead" and "Cancel"
// while the browser sign-in runs or has ended; and "Skip for now", which
// goes on to the app without connecting Kiv (it can be connected later).
Column {
    id: doors

    objectName: "startDoors"

    required property StartFlow flow

    spacing: StartStyle.doorsSpacing

    // Inline components do not see the file's ids: the grid gets the choice.
    component DoorGrid: Grid {
        id: grid
        property var names: []
        property string choice
        // Return presses another control: no door shows it chooses.
        property bool returnElsewhere: false
        columns: 2
        columnSpacing: StartStyle.chipSpacing
        rowSpacing: StartStyle.chipSpacing
        Repeater {
            model: grid.names
            AnswerChip {
                required property string modelData
                objectName: "startDoor"
                width: (grid.width - grid.columnSpacing) / 2
                title: modelData
                wide: true
                kind: modelData === grid.choice && !grid.returnElsewhere ? "recommended" : "plain"
                onTriggered: AppModel.onboarding.chooseStartDoor(modelData)
            }
        }
    }

    DoorGrid {
        width: doors.width
        names: doors.flow.mainDoors
        choice: doors.flow.doorChoice
        returnElsewhere: skip.activeFocus
    }

    Rectangle {
        width: doors.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    Item {
        id: disclosure
        objectName: "startConnections"
        implicitWidth: disclosureRow.implicitWidth
        implicitHeight: disclosureRow.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: "Connections"
        Row {
            id: disclosureRow
            spacing: StartStyle.disclosureSpacing
            Text {
                text: "Connections"
                textFormat: Text.PlainText
                color: Tokens.ink
                font.pixelSize: StartStyle.lineSize
                font.weight: Font.Medium
            }
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: doors.flow.connectionsOpen ? "chevron.down" : "chevron.right"
                size: StartStyle.chevronSize
                color: Tokens.secondaryInk
            }
        }
        TapHandler { onTapped: doors.flow.toggleConnections() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    DoorGrid {
        width: doors.width
        visible: doors.flow.connectionsOpen
        names: doors.flow.connectionDoors
        choice: doors.flow.doorChoice
        returnElsewhere: skip.activeFocus
    }

    Text {
        objectName: "startDoorLine"
        width: doors.width
        // A single space keeps the line's height when there is nothing to say.
        text: doors.flow.doorLine.length > 0 ? doors.flow.doorLine : " "
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }

    AnswerChip {
        objectName: "startTryAgain"
        visible: doors.flow.offersLocalRetry && doors.flow.doorChoice === "Free Local Model"
        title: "Try again"
        onTriggered: AppModel.onboarding.chooseStartDoor("Free Local Model")
    }

    Row {
        visible: doors.flow.showsKeyFallback
        spacing: StartStyle.chipSpacing
        AnswerChip {
            objectName: "startUseKey"
            title: "Use a key instead"
            kind: "recommended"
            onTriggered: AppModel.onboarding.useKeyInstead()
        }
        AnswerChip {
            objectName: "startCancelSignIn"
            visible: doors.flow.signIn === "waiting"
            title: "Cancel"
            onTriggered: AppModel.onboarding.escapeStartStep()
        }
    }

    KivButton {
        id: skip
        objectName: "startSkip"
        // Return presses it, not the highlighted door, while it has the keyboard.
        readonly property bool startKeysPass: true
        text: "Skip for now"
        Accessible.description: "Go to the Inbox without connecting Kiv"
        onClicked: AppModel.onboarding.leaveStartForInbox()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
}
