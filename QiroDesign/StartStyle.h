#pragma once
// The metrics of the start page (the onboarding column, its steps, the cairn
// and the demo). Colours come from `Tokens`; QML reads these through the
// singleton `StartStyle` of the module "QiroDesign". Constants; any thread.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class StartStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The page and its column.
    Q_PROPERTY(qreal columnWidth MEMBER m_columnWidth CONSTANT)
    Q_PROPERTY(qreal fullScaleHeight MEMBER m_fullScaleHeight CONSTANT)  // the page height of scale 1
    Q_PROPERTY(qreal columnSpacing MEMBER m_columnSpacing CONSTANT)      // cairn to step
    Q_PROPERTY(qreal lineSize MEMBER m_lineSize CONSTANT)                // 13-point lines
    Q_PROPERTY(qreal fieldSize MEMBER m_fieldSize CONSTANT)              // 14-point fields
    Q_PROPERTY(qreal titleSize MEMBER m_titleSize CONSTANT)              // 22-point step titles
    Q_PROPERTY(qreal stepSpacing MEMBER m_stepSpacing CONSTANT)          // 14 between a step's parts
    Q_PROPERTY(qreal welcomeSpacing MEMBER m_welcomeSpacing CONSTANT)
    Q_PROPERTY(qreal chipSpacing MEMBER m_chipSpacing CONSTANT)
    Q_PROPERTY(qreal doorsSpacing MEMBER m_doorsSpacing CONSTANT)
    Q_PROPERTY(qreal giveSpacing MEMBER m_giveSpacing CONSTANT)
    Q_PROPERTY(qreal messageSpacing MEMBER m_messageSpacing CONSTANT)
    Q_PROPERTY(qreal disclosureSpacing MEMBER m_disclosureSpacing CONSTANT)
    Q_PROPERTY(qreal chevronSize MEMBER m_chevronSize CONSTANT)
    // The first task row.
    Q_PROPERTY(qreal addRowInsetH MEMBER m_addRowInsetH CONSTANT)
    Q_PROPERTY(qreal addRowInsetV MEMBER m_addRowInsetV CONSTANT)
    Q_PROPERTY(qreal addRowSpacing MEMBER m_addRowSpacing CONSTANT)
    Q_PROPERTY(qreal addBoxSize MEMBER m_addBoxSize CONSTANT)
    // Fields (key, About me, first project).
    Q_PROPERTY(qreal fieldInsetH MEMBER m_fieldInsetH CONSTANT)
    Q_PROPERTY(qreal fieldInsetV MEMBER m_fieldInsetV CONSTANT)
    Q_PROPERTY(qreal keyFieldInsetV MEMBER m_keyFieldInsetV CONSTANT)
    Q_PROPERTY(qreal fieldRadius MEMBER m_fieldRadius CONSTANT)
    // The local model list.
    Q_PROPERTY(qreal modelRowInset MEMBER m_modelRowInset CONSTANT)
    Q_PROPERTY(qreal modelGapMin MEMBER m_modelGapMin CONSTANT)
    // The cairn: the design square, the cairn's bottom in it, the fall.
    Q_PROPERTY(qreal cairnSquare MEMBER m_cairnSquare CONSTANT)
    Q_PROPERTY(qreal cairnBottom MEMBER m_cairnBottom CONSTANT)
    Q_PROPERTY(qreal fallDrop MEMBER m_fallDrop CONSTANT)
    Q_PROPERTY(int fallFadeMs MEMBER m_fallFadeMs CONSTANT)
    Q_PROPERTY(int fallDropMs MEMBER m_fallDropMs CONSTANT)
    // The demo over the give row's box.
    Q_PROPERTY(qreal demoBox MEMBER m_demoBox CONSTANT)
    Q_PROPERTY(qreal demoGlow MEMBER m_demoGlow CONSTANT)
    Q_PROPERTY(qreal demoGlowInner MEMBER m_demoGlowInner CONSTANT)
    Q_PROPERTY(qreal demoGlowOpacity MEMBER m_demoGlowOpacity CONSTANT)
    Q_PROPERTY(qreal demoFromX MEMBER m_demoFromX CONSTANT)
    Q_PROPERTY(qreal demoFromY MEMBER m_demoFromY CONSTANT)
    Q_PROPERTY(qreal demoInsetLeading MEMBER m_demoInsetLeading CONSTANT)
    Q_PROPERTY(qreal demoInsetTop MEMBER m_demoInsetTop CONSTANT)
    Q_PROPERTY(qreal demoGlyph MEMBER m_demoGlyph CONSTANT)
    Q_PROPERTY(int demoMs MEMBER m_demoMs CONSTANT)
    Q_PROPERTY(qreal demoTravel MEMBER m_demoTravel CONSTANT)    // seconds the glow travels
    Q_PROPERTY(qreal demoFadeFrom MEMBER m_demoFadeFrom CONSTANT) // seconds
    Q_PROPERTY(int selectAfterMs MEMBER m_selectAfterMs CONSTANT)

public:
    using QObject::QObject;

private:
    qreal m_columnWidth = 372;
    qreal m_fullScaleHeight = 800;
    qreal m_columnSpacing = 24;
    qreal m_lineSize = 13;
    qreal m_fieldSize = 14;
    qreal m_titleSize = 22;
    qreal m_stepSpacing = 14;
    qreal m_welcomeSpacing = 10;
    qreal m_chipSpacing = 8;
    qreal m_doorsSpacing = 12;
    qreal m_giveSpacing = 8;
    qreal m_messageSpacing = 3;
    qreal m_disclosureSpacing = 6;
    qreal m_chevronSize = 9;
    qreal m_addRowInsetH = 10;
    qreal m_addRowInsetV = 8;
    qreal m_addRowSpacing = 10;
    qreal m_addBoxSize = 17;
    qreal m_fieldInsetH = 12;
    qreal m_fieldInsetV = 9;
    qreal m_keyFieldInsetV = 10;
    qreal m_fieldRadius = 8;
    qreal m_modelRowInset = 10;
    qreal m_modelGapMin = 8;
    qreal m_cairnSquare = 256;
    qreal m_cairnBottom = 244;
    qreal m_fallDrop = 28;
    int m_fallFadeMs = 120;
    int m_fallDropMs = 280;
    qreal m_demoBox = 24;
    qreal m_demoGlow = 52;
    qreal m_demoGlowInner = 2;
    qreal m_demoGlowOpacity = 0.55;
    qreal m_demoFromX = 150;
    qreal m_demoFromY = 60;
    qreal m_demoInsetLeading = 10;
    qreal m_demoInsetTop = 8;
    qreal m_demoGlyph = 17;
    int m_demoMs = 2800;
    qreal m_demoTravel = 0.7;
    qreal m_demoFadeFrom = 2.4;
    int m_selectAfterMs = 60;
};

}  // namespace qiro
