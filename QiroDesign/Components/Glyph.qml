import QtQuick
import QiroDesign

// A line glyph of the design's icon set, looked up by the design's symbol
// name and drawn in one colour. Decorative: the control that shows it carries
// the accessible name.
Image {
    id: glyph

    property string name
    property color color: Tokens.textSecondary
    property real size: Tokens.glyphSize

    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
    fillMode: Image.PreserveAspectFit
    smooth: true
    // The provider reads the colour from the address; QML prints colours as
    // "#rrggbb" (or "#aarrggbb" when translucent), and '#' cannot appear in it.
    source: name.length > 0 ? "image://glyph/" + name + "/" + String(color).slice(1) : ""

    Accessible.ignored: true
}
