#pragma once
// The metrics of the hand-off surfaces: the completion box's focus ring, the
// connection panel and the result card. Colours come from `Tokens`; QML reads
// these through the singleton `HandoffStyle` of the module "QiroDesign", so
// the views carry no size of their own. Constants; any thread.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class HandoffStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The completion box.
    Q_PROPERTY(qreal boxFrame MEMBER m_boxFrame CONSTANT)            // hit square and layout box
    Q_PROPERTY(qreal focusRingRadius MEMBER m_focusRingRadius CONSTANT)
    Q_PROPERTY(qreal focusRingWidth MEMBER m_focusRingWidth CONSTANT)
    Q_PROPERTY(qreal focusRingOutset MEMBER m_focusRingOutset CONSTANT)
    // The connection panel.
    Q_PROPERTY(qreal panelWidth MEMBER m_panelWidth CONSTANT)
    Q_PROPERTY(qreal panelRadius MEMBER m_panelRadius CONSTANT)
    Q_PROPERTY(qreal panelInset MEMBER m_panelInset CONSTANT)
    Q_PROPERTY(qreal panelSpacing MEMBER m_panelSpacing CONSTANT)
    Q_PROPERTY(qreal panelTitleSize MEMBER m_panelTitleSize CONSTANT)
    Q_PROPERTY(qreal lineSize MEMBER m_lineSize CONSTANT)            // explanations, notes, errors
    Q_PROPERTY(qreal captionSize MEMBER m_captionSize CONSTANT)      // the small print beside a button
    Q_PROPERTY(qreal closeGlyphSize MEMBER m_closeGlyphSize CONSTANT)
    // The result card.
    Q_PROPERTY(qreal cardInsetH MEMBER m_cardInsetH CONSTANT)
    Q_PROPERTY(qreal cardInsetV MEMBER m_cardInsetV CONSTANT)
    Q_PROPERTY(qreal cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(qreal cardSpacing MEMBER m_cardSpacing CONSTANT)
    Q_PROPERTY(qreal cardTitleSize MEMBER m_cardTitleSize CONSTANT)
    Q_PROPERTY(qreal dismissGlyphSize MEMBER m_dismissGlyphSize CONSTANT)
    Q_PROPERTY(qreal bodySize MEMBER m_bodySize CONSTANT)
    Q_PROPERTY(qreal actionSpacing MEMBER m_actionSpacing CONSTANT)
    Q_PROPERTY(qreal primaryInsetH MEMBER m_primaryInsetH CONSTANT)
    Q_PROPERTY(qreal editInsetH MEMBER m_editInsetH CONSTANT)
    Q_PROPERTY(qreal buttonInsetV MEMBER m_buttonInsetV CONSTANT)
    Q_PROPERTY(qreal buttonRadius MEMBER m_buttonRadius CONSTANT)

public:
    using QObject::QObject;

private:
    qreal m_boxFrame = 24;
    qreal m_focusRingRadius = 6;
    qreal m_focusRingWidth = 2;
    qreal m_focusRingOutset = 0.2;
    qreal m_panelWidth = 420;
    qreal m_panelRadius = 12;
    qreal m_panelInset = 24;
    qreal m_panelSpacing = 16;
    qreal m_panelTitleSize = 22;
    qreal m_lineSize = 13;
    qreal m_captionSize = 12;
    qreal m_closeGlyphSize = 14;
    qreal m_cardInsetH = 18;
    qreal m_cardInsetV = 16;
    qreal m_cardRadius = 10;
    qreal m_cardSpacing = 12;
    qreal m_cardTitleSize = 12;
    qreal m_dismissGlyphSize = 9;
    qreal m_bodySize = 14;
    qreal m_actionSpacing = 8;
    qreal m_primaryInsetH = 14;
    qreal m_editInsetH = 12;
    qreal m_buttonInsetV = 7;
    qreal m_buttonRadius = 6;
};

}  // namespace qiro
