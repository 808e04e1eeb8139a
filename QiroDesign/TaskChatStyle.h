#pragma once
// The metrics of the task chat's pieces in the task detail (the sources of an
// answer), in points before the text scale. QML singleton `TaskChatStyle`;
// constants only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TaskChatStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(qreal sourcesTop MEMBER sourcesTop CONSTANT)            // space above the source block
    Q_PROPERTY(qreal sourceButtonSpacing MEMBER sourceButtonSpacing CONSTANT)
    Q_PROPERTY(qreal sourceRowSpacing MEMBER sourceRowSpacing CONSTANT)
    Q_PROPERTY(qreal sourceRowHeight MEMBER sourceRowHeight CONSTANT)  // at least
    Q_PROPERTY(qreal sourceNumberWidth MEMBER sourceNumberWidth CONSTANT)
    Q_PROPERTY(qreal sourceTitleFontSize MEMBER sourceTitleFontSize CONSTANT)
    Q_PROPERTY(qreal sourceSmallFontSize MEMBER sourceSmallFontSize CONSTANT)
    Q_PROPERTY(qreal receiptSpacing MEMBER receiptSpacing CONSTANT)  // between the sources and the used receipt
    Q_PROPERTY(qreal recordButtonFontSize MEMBER recordButtonFontSize CONSTANT)      // a plain record button
    Q_PROPERTY(qreal recordDisclosureFontSize MEMBER recordDisclosureFontSize CONSTANT)  // with its chevron
    Q_PROPERTY(qreal recordButtonMinHeight MEMBER recordButtonMinHeight CONSTANT)
    Q_PROPERTY(qreal recordButtonSpacing MEMBER recordButtonSpacing CONSTANT)
    Q_PROPERTY(qreal readsFontSize MEMBER readsFontSize CONSTANT)  // the reads line and the description hints
    Q_PROPERTY(qreal readsSpacing MEMBER readsSpacing CONSTANT)    // the line over its layers
    Q_PROPERTY(qreal readsLayerSpacing MEMBER readsLayerSpacing CONSTANT)
    Q_PROPERTY(qreal readsRowSpacing MEMBER readsRowSpacing CONSTANT)  // inside one layer
    Q_PROPERTY(qreal readsBarWidth MEMBER readsBarWidth CONSTANT)      // the bar beside the layers
    Q_PROPERTY(qreal readsIndent MEMBER readsIndent CONSTANT)
    Q_PROPERTY(qreal hintSpacing MEMBER hintSpacing CONSTANT)
    Q_PROPERTY(qreal usedFontSize MEMBER usedFontSize CONSTANT)  // the used receipt under an answer
    Q_PROPERTY(qreal usedDetailsFontSize MEMBER usedDetailsFontSize CONSTANT)
    Q_PROPERTY(qreal usedTop MEMBER usedTop CONSTANT)
    Q_PROPERTY(qreal usedSpacing MEMBER usedSpacing CONSTANT)  // the button over its content
    Q_PROPERTY(qreal usedContentSpacing MEMBER usedContentSpacing CONSTANT)
    Q_PROPERTY(qreal usedLayerSpacing MEMBER usedLayerSpacing CONSTANT)  // inside one layer row
    Q_PROPERTY(qreal usedIndent MEMBER usedIndent CONSTANT)
    Q_PROPERTY(qreal usedRuleWidth MEMBER usedRuleWidth CONSTANT)
    Q_PROPERTY(qreal proposalFontSize MEMBER proposalFontSize CONSTANT)  // the instruction proposal card
    Q_PROPERTY(qreal proposalSpacing MEMBER proposalSpacing CONSTANT)
    Q_PROPERTY(qreal proposalTextSpacing MEMBER proposalTextSpacing CONSTANT)
    Q_PROPERTY(qreal proposalMaxHeight MEMBER proposalMaxHeight CONSTANT)  // the text panel at most
    Q_PROPERTY(qreal proposalRadius MEMBER proposalRadius CONSTANT)
    Q_PROPERTY(qreal proposalPaddingH MEMBER proposalPaddingH CONSTANT)
    Q_PROPERTY(qreal proposalPaddingV MEMBER proposalPaddingV CONSTANT)
    Q_PROPERTY(qreal chipFontSize MEMBER chipFontSize CONSTANT)  // answer chips
    Q_PROPERTY(qreal chipGlyphSize MEMBER chipGlyphSize CONSTANT)  // the return mark
    Q_PROPERTY(qreal chipSpacing MEMBER chipSpacing CONSTANT)
    Q_PROPERTY(qreal chipPaddingH MEMBER chipPaddingH CONSTANT)
    Q_PROPERTY(qreal chipStrongPaddingH MEMBER chipStrongPaddingH CONSTANT)
    Q_PROPERTY(qreal chipPaddingV MEMBER chipPaddingV CONSTANT)
    Q_PROPERTY(qreal chipRadius MEMBER chipRadius CONSTANT)
    Q_PROPERTY(qreal chipWashOpacity MEMBER chipWashOpacity CONSTANT)
    Q_PROPERTY(qreal chipEdgeOpacity MEMBER chipEdgeOpacity CONSTANT)
    Q_PROPERTY(qreal conversationSpacing MEMBER conversationSpacing CONSTANT)  // the conversation's lines and chips

public:
    explicit TaskChatStyle(QObject* parent = nullptr) : QObject(parent) {}

    qreal sourcesTop = 4;
    qreal sourceButtonSpacing = 4;
    qreal sourceRowSpacing = 10;
    qreal sourceRowHeight = 32;
    qreal sourceNumberWidth = 14;
    qreal sourceTitleFontSize = 13;
    qreal sourceSmallFontSize = 12;
    qreal receiptSpacing = 2;
    qreal recordButtonFontSize = 14;
    qreal recordDisclosureFontSize = 12;
    qreal recordButtonMinHeight = 24;
    qreal recordButtonSpacing = 4;
    qreal readsFontSize = 12;
    qreal readsSpacing = 8;
    qreal readsLayerSpacing = 12;
    qreal readsRowSpacing = 3;
    qreal readsBarWidth = 2;
    qreal readsIndent = 12;
    qreal hintSpacing = 2;
    qreal usedFontSize = 12;
    qreal usedDetailsFontSize = 14;
    qreal usedTop = 6;
    qreal usedSpacing = 8;
    qreal usedContentSpacing = 6;
    qreal usedLayerSpacing = 1;
    qreal usedIndent = 12;
    qreal usedRuleWidth = 2;
    qreal proposalFontSize = 13;
    qreal proposalSpacing = 8;
    qreal proposalTextSpacing = 6;
    qreal proposalMaxHeight = 150;
    qreal proposalRadius = 8;
    qreal proposalPaddingH = 12;
    qreal proposalPaddingV = 10;
    qreal chipFontSize = 13;
    qreal chipGlyphSize = 11;
    qreal chipSpacing = 4;
    qreal chipPaddingH = 10;
    qreal chipStrongPaddingH = 14;
    qreal chipPaddingV = 7;
    qreal chipRadius = 8;
    qreal chipWashOpacity = 0.1;
    qreal chipEdgeOpacity = 0.35;
    qreal conversationSpacing = 8;
};

}  // namespace qiro
