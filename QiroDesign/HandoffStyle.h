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
};

}  // namespace qiro
