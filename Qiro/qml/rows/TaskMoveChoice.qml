import QtQuick
import QiroDesign
import Qiro

// One place a task can move to: a project (its colour dot) or one of its
// sections (a bullet), indented 14 per level; the current place is shown
// with a check mark and cannot be chosen.
KivMenuButton {
    id: item

    required property var choice

    objectName: "moveChoice_" + choice.name
    enabled: !choice.current
    text: choice.name
    leftPadding: 10 + 14 * choice.level + 15
    Accessible.name: choice.name
    Accessible.description: choice.accessibleValue

    Rectangle {
        visible: !item.choice.isSection
        x: 10 + 14 * item.choice.level
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        radius: 3.5
        color: item.choice.isSection ? "transparent" : Tokens.forProject(item.choice.color)
    }
    Glyph {
        visible: item.choice.isSection
        x: 10 + 14 * item.choice.level - 2
        anchors.verticalCenter: parent.verticalCenter
        name: "list.bullet"
        size: 11
        color: Tokens.secondaryInk
    }
    Glyph {
        visible: item.choice.current
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "checkmark"
        size: 11
        color: Tokens.accent
    }
}
