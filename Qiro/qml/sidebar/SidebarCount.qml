import QtQuick
import QiroDesign

// A row's count at its right end: never cut, in a column at least 24 wide
// that stays reserved when there is no count, so titles line up.
Text {
    property bool selected: false

    objectName: "sidebarCount"
    textFormat: Text.PlainText
    font.pixelSize: NavigationStyle.countFont * Tokens.textScale
    color: selected ? Tokens.accent : Tokens.secondaryInk
    horizontalAlignment: Text.AlignRight
    width: Math.max(NavigationStyle.countWidth, implicitWidth)
}
