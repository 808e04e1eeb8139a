#pragma once
// The metrics of the floating command bar, the slash-command list, the Talk
// sheet with its messages and chips, and the saved-commands editor, in
// device-independent pixels before the text scale, so their views carry no
// size of their own. QML reads them through the singleton `TalkStyle` of the
// module "QiroDesign"; colours are the tokens'.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TalkStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Floating command bar.
    Q_PROPERTY(qreal barRadius READ barRadius CONSTANT)  // the bar's corners
    Q_PROPERTY(qreal barMaxWidth READ barMaxWidth CONSTANT)  // the bar at its widest
    Q_PROPERTY(qreal barMargin READ barMargin CONSTANT)  // overlay edge to the bar: left, right and below
    Q_PROPERTY(qreal barShadowRadius READ barShadowRadius CONSTANT)  // the bar's shadow blur
    Q_PROPERTY(qreal barShadowOffset READ barShadowOffset CONSTANT)  // the shadow, downwards
    Q_PROPERTY(qreal barShadowOpacity READ barShadowOpacity CONSTANT)  // black at this opacity while closed
    Q_PROPERTY(qreal barShadowOpacityOpen READ barShadowOpacityOpen CONSTANT)  // black at this opacity while open
    Q_PROPERTY(qreal barFontSize READ barFontSize CONSTANT)  // the bar's text, times the text scale
    Q_PROPERTY(qreal barHintFontSize READ barHintFontSize CONSTANT)  // "Ctrl+K" and "Esc", times the text scale
    Q_PROPERTY(qreal barGlyph READ barGlyph CONSTANT)  // the assistant's glyph and its frame
    Q_PROPERTY(qreal barLeading READ barLeading CONSTANT)  // inside the bar before the glyph
    Q_PROPERTY(qreal barTrailing READ barTrailing CONSTANT)  // inside the bar after the last item
    Q_PROPERTY(qreal barSpacing READ barSpacing CONSTANT)  // between the row's items
    Q_PROPERTY(qreal barClosedHeight READ barClosedHeight CONSTANT)  // the closed bar and the open row without the sheet, at least
    Q_PROPERTY(qreal barOpenHeight READ barOpenHeight CONSTANT)  // the open row under the sheet, at least
    Q_PROPERTY(qreal barFieldHeight READ barFieldHeight CONSTANT)  // the field, times the text scale
    Q_PROPERTY(qreal barSendGlyph READ barSendGlyph CONSTANT)  // the send button's symbol
    Q_PROPERTY(qreal failurePadding READ failurePadding CONSTANT)  // around the failure line
    Q_PROPERTY(qreal failureSpacing READ failureSpacing CONSTANT)  // message to its button
    // Slash-command list.
    Q_PROPERTY(qreal slashRowPaddingX READ slashRowPaddingX CONSTANT)  // a row's sides
    Q_PROPERTY(qreal slashRowPaddingY READ slashRowPaddingY CONSTANT)  // above and below a row's lines
    Q_PROPERTY(qreal slashLineSpacing READ slashLineSpacing CONSTANT)  // name to sentence
    Q_PROPERTY(qreal slashSentenceFontSize READ slashSentenceFontSize CONSTANT)  // the sentence line, not scaled
    Q_PROPERTY(qreal selectionOpacity READ selectionOpacity CONSTANT)  // accent wash of a highlighted row or selected task
    // Talk sheet.
    Q_PROPERTY(qreal sheetTitleFontSize READ sheetTitleFontSize CONSTANT)  // "Talk", bold
    Q_PROPERTY(qreal sheetCloseFontSize READ sheetCloseFontSize CONSTANT)  // the close chevron
    Q_PROPERTY(qreal sheetCloseFrame READ sheetCloseFrame CONSTANT)  // the close button's frame
    Q_PROPERTY(qreal sheetPaddingX READ sheetPaddingX CONSTANT)  // header and list, left and right
    Q_PROPERTY(qreal sheetHeaderTop READ sheetHeaderTop CONSTANT)  // above the header
    Q_PROPERTY(qreal sheetHeaderBottom READ sheetHeaderBottom CONSTANT)  // below the header
    Q_PROPERTY(qreal sheetListSpacing READ sheetListSpacing CONSTANT)  // between messages
    Q_PROPERTY(qreal sheetListBottom READ sheetListBottom CONSTANT)  // below the last item
    // Message.
    Q_PROPERTY(qreal messageSpacing READ messageSpacing CONSTANT)  // between a message's parts
    Q_PROPERTY(qreal bubblePaddingX READ bubblePaddingX CONSTANT)  // the owner's bubble, left and right
    Q_PROPERTY(qreal bubblePaddingY READ bubblePaddingY CONSTANT)  // the owner's bubble, top and bottom
    Q_PROPERTY(qreal bubbleRadius READ bubbleRadius CONSTANT)  // the bubble's corners
    Q_PROPERTY(qreal replyLineSpacing READ replyLineSpacing CONSTANT)  // extra space between Kiv's lines
    Q_PROPERTY(qreal chipSpacing READ chipSpacing CONSTANT)  // between chips
    Q_PROPERTY(qreal taskRowSpacing READ taskRowSpacing CONSTANT)  // task row to its Choose button
    Q_PROPERTY(qreal chooseTrailing READ chooseTrailing CONSTANT)  // after Choose
    Q_PROPERTY(qreal deletedRowHeight READ deletedRowHeight CONSTANT)  // a deleted task's row, at least
    Q_PROPERTY(qreal deletedOpacity READ deletedOpacity CONSTANT)  // a deleted task's row
    Q_PROPERTY(qreal entitySpacing READ entitySpacing CONSTANT)  // symbol, texts and button of an entity row
    Q_PROPERTY(qreal entityPaddingY READ entityPaddingY CONSTANT)  // above and below an entity row
    Q_PROPERTY(qreal entityGlyph READ entityGlyph CONSTANT)  // an entity row's symbol
    Q_PROPERTY(qreal smallFontSize READ smallFontSize CONSTANT)  // entity details, outcomes, the preview card
    // Chips.
    Q_PROPERTY(qreal chipGlyph READ chipGlyph CONSTANT)  // a chip's glyph
    Q_PROPERTY(qreal chipGap READ chipGap CONSTANT)  // glyph to title
    Q_PROPERTY(qreal chipMaxWidth READ chipMaxWidth CONSTANT)  // a chip's title is cut past this
    Q_PROPERTY(qreal chipRestSeconds READ chipRestSeconds CONSTANT)  // hover to preview
    Q_PROPERTY(qreal previewSpacing READ previewSpacing CONSTANT)  // between the card's lines
    Q_PROPERTY(qreal previewPadding READ previewPadding CONSTANT)  // inside the card
    Q_PROPERTY(qreal previewRadius READ previewRadius CONSTANT)  // the card's corners
    Q_PROPERTY(qreal previewLeading READ previewLeading CONSTANT)  // sheet edge to the card
    Q_PROPERTY(qreal previewBottom READ previewBottom CONSTANT)  // below the card
    Q_PROPERTY(qreal previewWidth READ previewWidth CONSTANT)  // the card at its widest
    // Saved commands.
    Q_PROPERTY(qreal commandsSpacing READ commandsSpacing CONSTANT)  // between the editor's items
    Q_PROPERTY(qreal commandsPaddingX READ commandsPaddingX CONSTANT)  // left and right
    Q_PROPERTY(qreal commandsPaddingY READ commandsPaddingY CONSTANT)  // top and bottom
    Q_PROPERTY(qreal commandRowPadding READ commandRowPadding CONSTANT)  // inside a command's row
    Q_PROPERTY(qreal commandRowRadius READ commandRowRadius CONSTANT)  // a command row's corners
    Q_PROPERTY(qreal commandLineSpacing READ commandLineSpacing CONSTANT)  // name to sentence

public:
    static constexpr qreal barRadius() { return 12; }
    static constexpr qreal barMaxWidth() { return 680; }
    static constexpr qreal barMargin() { return 16; }
    static constexpr qreal barShadowRadius() { return 16; }
    static constexpr qreal barShadowOffset() { return 8; }
    static constexpr qreal barShadowOpacity() { return 0.18; }
    static constexpr qreal barShadowOpacityOpen() { return 0.25; }
    static constexpr qreal barFontSize() { return 14; }
    static constexpr qreal barHintFontSize() { return 12; }
    static constexpr qreal barGlyph() { return 18; }
    static constexpr qreal barLeading() { return 12; }
    static constexpr qreal barTrailing() { return 14; }
    static constexpr qreal barSpacing() { return 10; }
    static constexpr qreal barClosedHeight() { return 44; }
    static constexpr qreal barOpenHeight() { return 46; }
    static constexpr qreal barFieldHeight() { return 22; }
    static constexpr qreal barSendGlyph() { return 14; }
    // Room a page's list keeps after its last row so that row can scroll
    // clear of the floating bar: the bar at the text scale, its margin and a
    // gap (80 at the standard size, as the boards keep).
    static constexpr qreal pageClearanceGap() { return 20; }
    static constexpr qreal pageClearanceFor(qreal textScale) {
        return (textScale > 1 ? textScale : 1) * barClosedHeight() + barMargin() + pageClearanceGap();
    }
    Q_INVOKABLE qreal pageClearance(qreal textScale) const { return pageClearanceFor(textScale); }
    static constexpr qreal failurePadding() { return 14; }
    static constexpr qreal failureSpacing() { return 12; }
    static constexpr qreal slashRowPaddingX() { return 14; }
    static constexpr qreal slashRowPaddingY() { return 9; }
    static constexpr qreal slashLineSpacing() { return 3; }
    static constexpr qreal slashSentenceFontSize() { return 12; }
    static constexpr qreal selectionOpacity() { return 0.09; }
    static constexpr qreal sheetTitleFontSize() { return 15; }
    static constexpr qreal sheetCloseFontSize() { return 11; }
    static constexpr qreal sheetCloseFrame() { return 14; }
    static constexpr qreal sheetPaddingX() { return 16; }
    static constexpr qreal sheetHeaderTop() { return 14; }
    static constexpr qreal sheetHeaderBottom() { return 8; }
    static constexpr qreal sheetListSpacing() { return 16; }
    static constexpr qreal sheetListBottom() { return 13; }
    static constexpr qreal messageSpacing() { return 10; }
    static constexpr qreal bubblePaddingX() { return 12; }
    static constexpr qreal bubblePaddingY() { return 8; }
    static constexpr qreal bubbleRadius() { return 10; }
    static constexpr qreal replyLineSpacing() { return 3; }
    static constexpr qreal chipSpacing() { return 6; }
    static constexpr qreal taskRowSpacing() { return 12; }
    static constexpr qreal chooseTrailing() { return 8; }
    static constexpr qreal deletedRowHeight() { return 40; }
    static constexpr qreal deletedOpacity() { return 0.55; }
    static constexpr qreal entitySpacing() { return 10; }
    static constexpr qreal entityPaddingY() { return 8; }
    static constexpr qreal entityGlyph() { return 14; }
    static constexpr qreal smallFontSize() { return 13; }
    static constexpr qreal chipGlyph() { return 14; }
    static constexpr qreal chipGap() { return 4; }
    static constexpr qreal chipMaxWidth() { return 320; }
    static constexpr qreal chipRestSeconds() { return 0.3; }
    static constexpr qreal previewSpacing() { return 6; }
    static constexpr qreal previewPadding() { return 14; }
    static constexpr qreal previewRadius() { return 10; }
    static constexpr qreal previewLeading() { return 54; }
    static constexpr qreal previewBottom() { return 8; }
    static constexpr qreal previewWidth() { return 300; }
    static constexpr qreal commandsSpacing() { return 12; }
    static constexpr qreal commandsPaddingX() { return 20; }
    static constexpr qreal commandsPaddingY() { return 16; }
    static constexpr qreal commandRowPadding() { return 12; }
    static constexpr qreal commandRowRadius() { return 10; }
    static constexpr qreal commandLineSpacing() { return 3; }
};

}  // namespace qiro
