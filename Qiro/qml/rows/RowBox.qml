import QtQuick
import QiroDesign
import Qiro

// The completion box at the start of a task row or board card. It only
// draws: presses reach it through the row's surface. The plain resting box
// in the priority's colour shows while nothing is going on; otherwise the
// assistant glyph with the row's face, appearance and attention. While the
// row's driver presses or its clip plays (the press ring, the robot rising,
// waking, draining or going to sleep) the moving glyph stands in for the
// still one; it is made only then, so a row at rest carries none of it.
Item {
    id: box

    required property TaskRowFields input
    property HoldPressDriver driver: null
    property bool focused: false
    property color dotGround: Tokens.deepBackground
    property bool snapshot: false

    readonly property bool holding: !box.snapshot && box.driver !== null && box.driver.active
    readonly property bool resting: !input.boardCard && input.face === "" && !input.attention
                                    && input.appearance === "plain" && !box.holding
                                    && !Tokens.increasedContrast && !Tokens.reduceTransparency

    // The box's own actions for assistive technology (what it hears of the
    // box is the input's).
    signal activate()
    signal accessibleAction(string action)

    width: input.boardCard ? 20 : 24
    height: width

    // One element for the box: its label, value, press action and one named
    // action (the box's children are not elements of their own).
    AccessibleActions {
        objectName: "rowBoxAccessible"
        anchors.fill: parent
        z: 1
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        role: Accessible.Button
        focused: box.focused
        name: box.input.boxLabel
        description: box.input.boxValue
        hasPressAction: true
        actionNames: [box.input.boxActionName]
        onTriggered: (action) => {
            if (action === box.input.boxActionName)
                box.accessibleAction(box.input.boxAction)
            else
                box.activate()
        }
    }

    // A card's box never rests: its resting glyph is made by the row for a
    // line alone, with the line's hairline.

    // No idle Loader: a resting row would pay an item for it.
    PartOnUse {
        host: box
        active: !box.resting
        sourceComponent: box.holding ? movingGlyph : stillGlyph
    }
    Component {
        id: stillGlyph
        RobotGlyph {
            objectName: "rowRobotGlyph"
            anchors.centerIn: parent
            width: 24
            height: 24
            scale: box.input.boardCard ? 0.8 : 1.0
            face: box.faceValue(box.input.face, box.input.done)
            priority: box.input.priority
            size: box.input.child ? 14 : 17
            attention: box.input.attention
            boardCard: box.input.boardCard
            dotGround: box.dotGround
        }
    }
    Component {
        id: movingGlyph
        HoldCompletionGlyph {
            objectName: "rowHoldGlyph"
            anchors.centerIn: parent
            width: 24
            height: 24
            scale: box.input.boardCard ? 0.8 : 1.0
            taskPriority: box.input.priority
            subtask: box.input.child
            done: box.input.done
            face: box.input.face
            appearance: box.input.appearance
            attention: box.input.attention
            boardCard: box.input.boardCard
            dotGround: box.dotGround
            driver: box.driver
        }
    }

    // The focus ring of the box's own keyboard focus, made when it first has it.
    PartOnUse {
        host: box
        keep: true
        active: box.focused
        sourceComponent: Rectangle {
            objectName: "rowBoxFocusRing"
            anchors.fill: parent
            anchors.margins: -0.2
            visible: box.focused
            radius: 6
            color: "transparent"
            border.width: 2
            border.color: Tokens.accent
        }
    }

    function faceValue(name, done) {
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
        }
        return done ? RobotGlyph.Checked : RobotGlyph.Rest
    }
}
