import QtQuick
import QiroDesign

// A one-pixel rule: horizontal by default, vertical between columns.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? Tokens.hairline : 0
    implicitHeight: vertical ? 0 : Tokens.hairline
    color: Tokens.divider
}
