import QtQuick
import QiroDesign

// The small dot that stands for a project: 6 x 6 in the project's colour
// ("sage", "sand", "blue", "lilac", "rose", "slate"). Not read by assistive
// technology.
Rectangle {
    property string projectColor: "slate"

    implicitWidth: 6
    implicitHeight: 6
    width: 6
    height: 6
    radius: 3
    color: Tokens.forProject(projectColor)
    Accessible.ignored: true
}
