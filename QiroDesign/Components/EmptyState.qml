import QtQuick
import QiroDesign

// The message a page shows when it has nothing to list: an optional glyph, a
// title (15, semibold) and a detail (13, secondary ink) 6 apart, centred in
// the full width offered, every line of the detail centred, 48 above and
// below. Texts are shown as given, never as markup.
Item {
    id: empty

    property string title
    property string detail
    property string glyph

    implicitWidth: Math.max(titleText.implicitWidth, Math.min(detailText.implicitWidth, Tokens.readableWidth),
                            empty.glyph.length > 0 ? Tokens.emptyGlyphSize : 0)
    implicitHeight: column.implicitHeight + 96

    Column {
        id: column
        y: 48
        width: parent.width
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
            id: titleText
            objectName: "emptyStateTitle"
            width: parent.width
            text: empty.title
            textFormat: Text.PlainText
            color: Tokens.ink
            font.pixelSize: Tokens.fontSizeEmphasis * Tokens.textScale
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            id: detailText
            objectName: "emptyStateDetail"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Tokens.readableWidth, parent.width)
            text: empty.detail
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
