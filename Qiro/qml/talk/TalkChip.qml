import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign
import Qiro

// One task of a message as a chip: its glyph (the assistant's face while the
// assistant works on it, else the resting box) and its title on one line.
// A click jumps to the task; resting the pointer 0.3 seconds shows the
// preview card (the hover helper waits on the application's scheduler).
T.AbstractButton {
    id: chip

    required property string taskID
    readonly property var look: AppModel.rowInputs.rowRevision >= 0 && transcript ? transcript.chipLook(taskID) : ({})
    property TalkTranscriptModel transcript

    objectName: "talk-chip-" + taskID
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    readonly property string accessibleName: "Jump to " + (look.title || "")
    Accessible.name: accessibleName
    ToolTip.visible: hoverHandler.hovered && !hover.shown && AppModel.talkState.preview !== chip.taskID
    ToolTip.delay: 600
    ToolTip.text: "Click to jump"

    onClicked: AppModel.talkSession.jumpToTask(taskID)

    TalkChipHover {
        id: hover
        talk: AppModel.talkState
        delays: AppModel.delays
        taskID: chip.taskID
        hovered: hoverHandler.hovered
    }
    // Takes no clicks: every click reaches the button.
    HoverHandler { id: hoverHandler }

    contentItem: Row {
        id: row
        spacing: TalkStyle.chipGap
        opacity: chip.down ? 0.6 : 1

        // One glyph: the assistant's face while it has the task, else the resting box.
        Loader {
            width: TalkStyle.chipGlyph
            height: TalkStyle.chipGlyph
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: chip.look.face !== undefined && chip.look.face >= 0 ? robotGlyph : restingGlyph
        }
        Component {
            id: robotGlyph
            RobotGlyph {
                face: chip.look.face >= 0 ? chip.look.face : RobotGlyph.Rest
                priority: chip.look.priority || 4
                size: TalkStyle.chipGlyph
                ink: Tokens.accent
                dotGround: Tokens.deepBackground
            }
        }
        Component {
            id: restingGlyph
            RestingBoxGlyph {
                checked: chip.look.done === true
                priority: chip.look.priority || 4
                size: TalkStyle.chipGlyph
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, TalkStyle.chipMaxWidth * Tokens.textScale)
            text: chip.look.title || ""
            textFormat: Text.PlainText
            font.pixelSize: TalkStyle.barFontSize * Tokens.textScale
            color: Tokens.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    background: Rectangle {
        x: -3
        y: -2
        width: chip.width + 6
        height: chip.height + 4
        radius: Tokens.radiusRow
        color: AppModel.talkState.selected === chip.taskID ? Tokens.alpha(Tokens.accent, TalkStyle.selectionOpacity)
                                                       : "transparent"
        border.width: Tokens.hairlineWidth
        border.color: chip.visualFocus ? Tokens.accent : "transparent"
    }
}
