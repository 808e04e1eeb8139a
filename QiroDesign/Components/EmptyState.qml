import QtQuick
import QiroDesign

// The message a page shows when it has nothing to list: an optional glyph, a
// title and a detail, centred, the detail wrapping at a readable width.
Column {
    id: empty

    property string title
    property string detail
    property string glyph

    spacing: Tokens.spacingTight

    // The glyph, with the gap to the words below it.
    Item {
        visible: empty.glyph.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: emptyGlyph.width
        height: emptyGlyph.height + Tokens.spacingTight

        Glyph {
            id: emptyGlyph
            name: empty.glyph
            size: Tokens.emptyGlyphSize
            color: Tokens.emptyStateGlyph
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: empty.title
        color: Tokens.textPrimary
        font.pixelSize: Tokens.fontSizeEmphasis
        font.weight: Font.DemiBold
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, Tokens.readableWidth)
        text: empty.detail
        color: Tokens.textSecondary
        font.pixelSize: Tokens.fontSizeBody
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
