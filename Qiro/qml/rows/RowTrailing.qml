import QtQuick
import QiroDesign
import Qiro

// A list line's trailing labels, made for a line that has one: one text (the
// due label, or else the project's name), with the project's dot (made with
// the text: most lines that have the text show it) and the repeat mark (made
// when shown) in its left padding. Its own file, so its bindings read typed
// inputs and are compiled.
Text {
    id: trailing

    required property TaskRowFields input

    readonly property bool due: trailing.input.dueLabel !== ""
    readonly property bool dot: trailing.input.showProject && trailing.input.hasProjectColor
    readonly property bool repeats: trailing.due && trailing.input.recurs
    readonly property real dotWidth: projectDot.width

    objectName: "rowTrailing"
    visible: !trailing.input.boardCard && (trailing.due || trailing.dot)
    anchors.right: parent.right
    anchors.rightMargin: 10
    y: trailing.input.child ? 4 + 3 : 8 + 3
    height: 18
    verticalAlignment: Text.AlignVCenter
    leftPadding: (trailing.dot ? trailing.dotWidth + 6 : 0) + (trailing.repeats ? 12 + 6 : 0)
    text: trailing.due ? trailing.input.dueLabel : trailing.dot ? trailing.input.projectName : ""
    textFormat: Text.PlainText
    font.pixelSize: 12 * Tokens.textScale
    color: trailing.due && trailing.input.overdue ? Tokens.forPriority(1, Tokens.dark) : Tokens.secondaryInk

    ProjectDot {
        id: projectDot
        objectName: "rowProjectDot"
        visible: trailing.dot
        projectColor: trailing.input.projectColor
        anchors.verticalCenter: parent.verticalCenter
    }
    PartOnUse {
        host: trailing
        active: trailing.repeats
        sourceComponent: Glyph {
            x: trailing.dot ? trailing.dotWidth + 6 : 0
            name: "repeat"
            size: 12
            color: Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Repeats"
        }
    }
}
