import QtQuick
import QiroDesign
import Qiro

// A task's completion box as drawn: the plain box, a hand-off ring, or the
// robot, rising out of the box while the box is held. The robot's pose comes
// from the driver's clip on each frame; the frame timeline runs only while
// the clip animates and never in a still image.
Item {
    id: glyph

    objectName: "holdCompletionGlyph"

    property int taskPriority: 4
    property bool subtask: false
    property bool done: false
    property string face: ""
    property string appearance: "plain"
    property bool attention: false
    property bool boardCard: false
    property color dotGround: Tokens.deepBackground
    property HoldPressDriver driver
    property bool snapshot: false

    // Counts frames while the clip animates; the pose is read again on each.
    property int frame: 0
    readonly property bool animating: frames.running
    readonly property var pose: poseFor(frame, driver ? driver.clip.mode : "idle", snapshot)
    readonly property string displayedFace: HoldCompletionRules.displayedFace(done, face, boardCard)
    readonly property string content: HoldCompletionRules.content(displayedFace, appearance, boardCard,
                                                                  pose !== undefined)
    readonly property int glyphSize: HoldCompletionRules.glyphSize(boardCard, subtask)

    implicitWidth: HandoffStyle.boxFrame
    implicitHeight: HandoffStyle.boxFrame

    function poseFor(frame, mode, still) {
        if (still || !driver || mode === "idle")
            return undefined
        return driver.clip.poseAt(driver.now())
    }

    FrameAnimation {
        id: frames
        running: !glyph.snapshot && glyph.driver !== null && glyph.driver.clip.animating
        onTriggered: glyph.frame = glyph.frame + 1
    }

    RobotGlyph {
        objectName: "holdRobotGlyph"
        anchors.centerIn: parent
        width: HandoffStyle.boxFrame
        height: HandoffStyle.boxFrame
        visible: glyph.content === "robot"
        face: glyph.faceValue(glyph.displayedFace !== "" ? glyph.displayedFace
                                                          : HoldCompletionRules.restingFace(glyph.appearance))
        priority: glyph.taskPriority
        size: glyph.glyphSize
        wake: glyph.pose === undefined ? null : glyph.pose
        attention: glyph.attention && !glyph.done
        dotGround: glyph.dotGround
        boardCard: glyph.boardCard
    }

    CompletionRingMark {
        objectName: "holdCompletionRing"
        anchors.centerIn: parent
        width: HandoffStyle.boxFrame
        height: HandoffStyle.boxFrame
        visible: glyph.content === "ring"
        priority: glyph.taskPriority
        done: glyph.done
        size: glyph.glyphSize
        appearance: glyph.appearanceValue(glyph.appearance)
    }

    function faceValue(name) {
        switch (name) {
        case "press": return RobotGlyph.Press
        case "rise": return RobotGlyph.Rise
        case "open": return RobotGlyph.Open
        case "awake": return RobotGlyph.Awake
        case "working": return RobotGlyph.Working
        case "blink": return RobotGlyph.Blink
        case "happy": return RobotGlyph.Happy
        case "look": return RobotGlyph.Look
        case "done": return RobotGlyph.Done
        case "checked": return RobotGlyph.Checked
        case "waiting": return RobotGlyph.Waiting
        default: return RobotGlyph.Rest
        }
    }

    function appearanceValue(name) {
        switch (name) {
        case "queued": return CompletionRingMark.Queued
        case "working": return CompletionRingMark.Working
        case "waiting": return CompletionRingMark.Waiting
        case "needsYou": return CompletionRingMark.NeedsYou
        case "stuck": return CompletionRingMark.Stuck
        default: return CompletionRingMark.Plain
        }
    }
}
