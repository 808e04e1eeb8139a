import QtQuick
import QiroDesign

// Every glyph of the icon set under its symbol name, at 18 and 24.
Item {
    Flow {
        x: 24
        y: 20
        width: parent.width - 48
        spacing: 12

        Repeater {
            model: galleryGlyphNames

            Column {
                required property string modelData
                width: 150
                spacing: 4

                Row {
                    spacing: 10
                    Glyph { name: modelData; size: 18; color: Tokens.ink }
                    Glyph { name: modelData; size: 24; color: Tokens.accent }
                }

                Text {
                    text: modelData
                    color: Tokens.secondaryInk
                    font.pixelSize: 11
                }
            }
        }
    }
}
