import QtQuick
import QiroDesign
import Qiro

// A silent hint over the give row's box, played once each time it is made:
// a glow slides in to the box (eased 1 − (1 − p)² over 0.7 s; with reduce
// motion it only brightens in place), Kiv's glyph wakes there from 0.7 s, and
// everything fades out from 2.4 s to 2.8 s. It takes no input and is hidden
// from accessibility.
Item {
    id: demo

    objectName: "startDemo"

    // Seconds since the play began; 0 before it starts and after it ends.
    property real t: 0
    property bool playing: false
    readonly property bool reduced: Tokens.reduceMotion
    readonly property real eased: {
        const p = Math.min(t / StartStyle.demoTravel, 1)
        return 1 - (1 - p) * (1 - p)
    }
    readonly property real fade: Math.max((t - StartStyle.demoFadeFrom) / (StartStyle.demoMs / 1000 - StartStyle.demoFadeFrom), 0)

    x: StartStyle.demoInsetLeading
    y: StartStyle.demoInsetTop
    width: StartStyle.demoBox
    height: StartStyle.demoBox
    enabled: false
    Accessible.ignored: true
    opacity: playing ? 1 - fade : 0

    NumberAnimation {
        id: play
        target: demo
        property: "t"
        from: 0
        to: StartStyle.demoMs / 1000
        duration: StartStyle.demoMs
        running: false
        onStarted: demo.playing = true
        onFinished: { demo.playing = false; demo.t = 0 }
    }
    Component.onCompleted: play.start()

    Rectangle {
        objectName: "startDemoGlow"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: demo.reduced ? 0 : StartStyle.demoFromX * (1 - demo.eased)
        anchors.verticalCenterOffset: demo.reduced ? 0 : StartStyle.demoFromY * (1 - demo.eased)
        width: StartStyle.demoGlow
        height: StartStyle.demoGlow
        radius: width / 2
        opacity: demo.eased
        color: "transparent"
        Canvas {
            id: glow
            anchors.fill: parent
            readonly property color tone: Tokens.accent
            onToneChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const c = width / 2
                const g = ctx.createRadialGradient(c, c, StartStyle.demoGlowInner, c, c, c)
                g.addColorStop(0, Qt.rgba(tone.r, tone.g, tone.b, StartStyle.demoGlowOpacity))
                g.addColorStop(1, Qt.rgba(tone.r, tone.g, tone.b, 0))
                ctx.fillStyle = g
                ctx.fillRect(0, 0, width, height)
            }
        }
    }

    RobotGlyph {
        objectName: "startDemoRobot"
        anchors.centerIn: parent
        width: StartStyle.demoBox
        height: StartStyle.demoBox
        visible: demo.playing && demo.t >= StartStyle.demoTravel
        face: RobotGlyph.Rest
        priority: 4
        size: StartStyle.demoGlyph
        wake: visible ? RobotWake.at(demo.t - StartStyle.demoTravel, false, demo.reduced) : null
        dotGround: Tokens.deepBackground
        forceReduceMotion: false
    }
}
