#pragma once
// The metrics of the capture card (the quick add over the page) and of the
// Search page, in device-independent pixels before the text scale, so their
// views carry no size of their own. QML reads them through the singleton
// `PaletteStyle` of the module "QiroDesign"; colours are the tokens'.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PaletteStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Capture card.
    Q_PROPERTY(qreal cardWidth READ cardWidth CONSTANT)  // the card over the page
    Q_PROPERTY(qreal cardTop READ cardTop CONSTANT)  // window top to the card
    Q_PROPERTY(qreal cardMargin READ cardMargin CONSTANT)  // least room beside the card in a narrow window
    Q_PROPERTY(qreal cardPadding READ cardPadding CONSTANT)  // inside the card, every side
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)  // the card's corners
    Q_PROPERTY(qreal cardSpacing READ cardSpacing CONSTANT)  // input row to chip row; symbol to input
    Q_PROPERTY(qreal cardShadowRadius READ cardShadowRadius CONSTANT)  // the card's shadow blur
    Q_PROPERTY(qreal cardShadowOffset READ cardShadowOffset CONSTANT)  // the shadow, downwards
    Q_PROPERTY(qreal cardShadowOpacity READ cardShadowOpacity CONSTANT)  // black at this opacity
    Q_PROPERTY(qreal symbolFrame READ symbolFrame CONSTANT)  // the plus symbol's frame
    Q_PROPERTY(qreal symbolSize READ symbolSize CONSTANT)  // the plus symbol, times the text scale
    Q_PROPERTY(qreal inputFontSize READ inputFontSize CONSTANT)  // the typed line, times the text scale
    Q_PROPERTY(qreal inputHeight READ inputHeight CONSTANT)  // the input, times the text scale
    Q_PROPERTY(qreal inputPull READ inputPull CONSTANT)  // the input moves this far toward the symbol
    Q_PROPERTY(qreal chipRowSpacing READ chipRowSpacing CONSTANT)  // chips to message
    Q_PROPERTY(qreal chipRowLeading READ chipRowLeading CONSTANT)  // chips start under the typed text
    Q_PROPERTY(qreal chipFontSize READ chipFontSize CONSTANT)  // the message and key hint, times the text scale
    // Search page.
    Q_PROPERTY(qreal pagePadding READ pagePadding CONSTANT)  // around the page's content
    Q_PROPERTY(qreal fieldPadding READ fieldPadding CONSTANT)  // inside the search field
    Q_PROPERTY(qreal fieldSpacing READ fieldSpacing CONSTANT)  // between the field's symbol, text and clear button
    Q_PROPERTY(qreal fieldRadius READ fieldRadius CONSTANT)  // the field's corners
    Q_PROPERTY(qreal fieldBelow READ fieldBelow CONSTANT)  // below the field
    Q_PROPERTY(qreal fieldGlyph READ fieldGlyph CONSTANT)  // the field's glyphs
    Q_PROPERTY(qreal countBelow READ countBelow CONSTANT)  // below the count line
    Q_PROPERTY(qreal rowPadding READ rowPadding CONSTANT)  // above and below a result's text
    Q_PROPERTY(qreal rowSpacing READ rowSpacing CONSTANT)  // symbol, texts and chevron of a result
    Q_PROPERTY(qreal rowSymbolFrame READ rowSymbolFrame CONSTANT)  // a result's symbol frame
    Q_PROPERTY(qreal rowTextSpacing READ rowTextSpacing CONSTANT)  // title, notes and subtitle
    Q_PROPERTY(qreal completedAbove READ completedAbove CONSTANT)  // list to "Search completed tasks"

public:
    static constexpr qreal cardWidth() { return 560; }
    static constexpr qreal cardTop() { return 96; }
    static constexpr qreal cardMargin() { return 24; }
    static constexpr qreal cardPadding() { return 18; }
    static constexpr qreal cardRadius() { return 12; }
    static constexpr qreal cardSpacing() { return 12; }
    static constexpr qreal cardShadowRadius() { return 20; }
    static constexpr qreal cardShadowOffset() { return 16; }
    static constexpr qreal cardShadowOpacity() { return 0.4; }
    static constexpr qreal symbolFrame() { return 20; }
    static constexpr qreal symbolSize() { return 15; }
    static constexpr qreal inputFontSize() { return 17; }
    static constexpr qreal inputHeight() { return 26; }
    static constexpr qreal inputPull() { return -6; }
    static constexpr qreal chipRowSpacing() { return 8; }
    static constexpr qreal chipRowLeading() { return 32; }
    static constexpr qreal chipFontSize() { return 12; }
    static constexpr qreal pagePadding() { return 24; }
    static constexpr qreal fieldPadding() { return 12; }
    static constexpr qreal fieldSpacing() { return 10; }
    static constexpr qreal fieldRadius() { return 6; }
    static constexpr qreal fieldBelow() { return 24; }
    static constexpr qreal fieldGlyph() { return 16; }
    static constexpr qreal countBelow() { return 12; }
    static constexpr qreal rowPadding() { return 12; }
    static constexpr qreal rowSpacing() { return 12; }
    static constexpr qreal rowSymbolFrame() { return 20; }
    static constexpr qreal rowTextSpacing() { return 4; }
    static constexpr qreal completedAbove() { return 16; }
};

}  // namespace qiro
