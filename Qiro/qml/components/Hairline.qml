import QtQuick
import QiroDesign

// A one-pixel rule: horizontal by default, vertical between columns.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? Tokens.hairlineWidth : 0
    implicitHeight: vertical ? 0 : Tokens.hairlineWidth
    color: Tokens.divider
}
