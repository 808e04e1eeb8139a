#pragma once
// The metrics of the account menu and its panel, the activity sheet, the
// brief views and the settings page. Colours come from `Tokens`; QML reads
// these through the singleton `AccountStyle` of the module "QiroDesign".
// Sizes marked "scaled" are multiplied by the text scale. Constants; any thread.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AccountStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The account button.
    Q_PROPERTY(qreal buttonAvatar MEMBER m_buttonAvatar CONSTANT)
    Q_PROPERTY(qreal buttonSpacing MEMBER m_buttonSpacing CONSTANT)
    Q_PROPERTY(qreal buttonNameSize MEMBER m_buttonNameSize CONSTANT)
    Q_PROPERTY(qreal buttonChevronSize MEMBER m_buttonChevronSize CONSTANT)
    Q_PROPERTY(qreal buttonPadH MEMBER m_buttonPadH CONSTANT)
    Q_PROPERTY(qreal buttonPadV MEMBER m_buttonPadV CONSTANT)
    Q_PROPERTY(qreal rowRadius MEMBER m_rowRadius CONSTANT)
    Q_PROPERTY(qreal avatarInitialRatio MEMBER m_avatarInitialRatio CONSTANT)
    // The panel.
    Q_PROPERTY(qreal panelWidth MEMBER m_panelWidth CONSTANT)            // scaled
    Q_PROPERTY(qreal panelPadding MEMBER m_panelPadding CONSTANT)
    Q_PROPERTY(qreal panelRadius MEMBER m_panelRadius CONSTANT)
    Q_PROPERTY(qreal panelGap MEMBER m_panelGap CONSTANT)                 // below the button
    Q_PROPERTY(qreal panelEdge MEMBER m_panelEdge CONSTANT)               // nearest to the area's edge
    Q_PROPERTY(qreal sectionPadV MEMBER m_sectionPadV CONSTANT)
    Q_PROPERTY(qreal headerAvatar MEMBER m_headerAvatar CONSTANT)         // scaled
    Q_PROPERTY(qreal headerSpacing MEMBER m_headerSpacing CONSTANT)
    Q_PROPERTY(qreal headerLineSpacing MEMBER m_headerLineSpacing CONSTANT)
    Q_PROPERTY(qreal headerPadH MEMBER m_headerPadH CONSTANT)
    Q_PROPERTY(qreal headerPadTop MEMBER m_headerPadTop CONSTANT)
    Q_PROPERTY(qreal headerPadBottom MEMBER m_headerPadBottom CONSTANT)
    Q_PROPERTY(qreal nameSize MEMBER m_nameSize CONSTANT)                 // scaled
    Q_PROPERTY(qreal rowSize MEMBER m_rowSize CONSTANT)                   // scaled
    Q_PROPERTY(qreal detailSize MEMBER m_detailSize CONSTANT)             // scaled
    Q_PROPERTY(qreal progressHeight MEMBER m_progressHeight CONSTANT)
    Q_PROPERTY(qreal rowSpacing MEMBER m_rowSpacing CONSTANT)
    Q_PROPERTY(qreal rowPadH MEMBER m_rowPadH CONSTANT)
    Q_PROPERTY(qreal rowPadV MEMBER m_rowPadV CONSTANT)
    Q_PROPERTY(qreal symbolBox MEMBER m_symbolBox CONSTANT)               // scaled
    Q_PROPERTY(qreal trailingMin MEMBER m_trailingMin CONSTANT)           // scaled
    Q_PROPERTY(qreal statusDot MEMBER m_statusDot CONSTANT)
    Q_PROPERTY(qreal chipIndent MEMBER m_chipIndent CONSTANT)             // scaled
    Q_PROPERTY(qreal chipSpacing MEMBER m_chipSpacing CONSTANT)
    Q_PROPERTY(qreal chipPadH MEMBER m_chipPadH CONSTANT)
    Q_PROPERTY(qreal chipPadV MEMBER m_chipPadV CONSTANT)
    Q_PROPERTY(qreal chipTop MEMBER m_chipTop CONSTANT)
    Q_PROPERTY(qreal kivLineSpacing MEMBER m_kivLineSpacing CONSTANT)
    Q_PROPERTY(qreal glyphNudge MEMBER m_glyphNudge CONSTANT)
    Q_PROPERTY(qreal highlightDark MEMBER m_highlightDark CONSTANT)       // accent opacity
    Q_PROPERTY(qreal highlightLight MEMBER m_highlightLight CONSTANT)
    Q_PROPERTY(qreal chipOutlineOpacity MEMBER m_chipOutlineOpacity CONSTANT)
    // The activity sheet.
    Q_PROPERTY(qreal activityWidth MEMBER m_activityWidth CONSTANT)
    Q_PROPERTY(qreal activityHeight MEMBER m_activityHeight CONSTANT)
    Q_PROPERTY(qreal activityPadding MEMBER m_activityPadding CONSTANT)
    Q_PROPERTY(qreal activitySpacing MEMBER m_activitySpacing CONSTANT)
    Q_PROPERTY(qreal activityTitleSize MEMBER m_activityTitleSize CONSTANT)
    Q_PROPERTY(qreal activityBodySize MEMBER m_activityBodySize CONSTANT)
    Q_PROPERTY(qreal activityDateSize MEMBER m_activityDateSize CONSTANT)
    Q_PROPERTY(qreal activityRowGap MEMBER m_activityRowGap CONSTANT)
    Q_PROPERTY(qreal activityRowInset MEMBER m_activityRowInset CONSTANT)
    // The keyboard-shortcut sheet (in the activity sheet's frame).
    Q_PROPERTY(qreal shortcutKeysWidth MEMBER m_shortcutKeysWidth CONSTANT)
    Q_PROPERTY(qreal shortcutGroupGap MEMBER m_shortcutGroupGap CONSTANT)
    Q_PROPERTY(qreal shortcutLineGap MEMBER m_shortcutLineGap CONSTANT)
    Q_PROPERTY(qreal shortcutLineStep MEMBER m_shortcutLineStep CONSTANT)
    // The brief views.
    Q_PROPERTY(qreal briefLineSize MEMBER m_briefLineSize CONSTANT)       // scaled
    Q_PROPERTY(qreal briefLineMinHeight MEMBER m_briefLineMinHeight CONSTANT)
    Q_PROPERTY(qreal briefLineGlyphBox MEMBER m_briefLineGlyphBox CONSTANT)
    Q_PROPERTY(qreal briefLineSpacing MEMBER m_briefLineSpacing CONSTANT)
    Q_PROPERTY(qreal briefTextSize MEMBER m_briefTextSize CONSTANT)       // scaled
    Q_PROPERTY(qreal briefInset MEMBER m_briefInset CONSTANT)
    Q_PROPERTY(qreal briefNoteSize MEMBER m_briefNoteSize CONSTANT)       // scaled
    Q_PROPERTY(qreal briefNoteMargin MEMBER m_briefNoteMargin CONSTANT)
    Q_PROPERTY(qreal briefMessageSize MEMBER m_briefMessageSize CONSTANT) // scaled
    Q_PROPERTY(qreal briefMessagePadH MEMBER m_briefMessagePadH CONSTANT)
    Q_PROPERTY(qreal briefMessagePadV MEMBER m_briefMessagePadV CONSTANT)
    Q_PROPERTY(qreal briefEditMaxHeight MEMBER m_briefEditMaxHeight CONSTANT)
    Q_PROPERTY(qreal briefEditRadius MEMBER m_briefEditRadius CONSTANT)
    Q_PROPERTY(qreal accessPadH MEMBER m_accessPadH CONSTANT)
    Q_PROPERTY(qreal accessPadV MEMBER m_accessPadV CONSTANT)
    Q_PROPERTY(qreal accessGroupSpacing MEMBER m_accessGroupSpacing CONSTANT)
    Q_PROPERTY(qreal accessRowSpacing MEMBER m_accessRowSpacing CONSTANT)
    // The settings page.
    Q_PROPERTY(qreal settingsPadding MEMBER m_settingsPadding CONSTANT)
    Q_PROPERTY(qreal settingsSpacing MEMBER m_settingsSpacing CONSTANT)
    Q_PROPERTY(qreal settingsBodySize MEMBER m_settingsBodySize CONSTANT)
    Q_PROPERTY(qreal settingsCaptionSize MEMBER m_settingsCaptionSize CONSTANT)
    Q_PROPERTY(qreal settingsHeaderSize MEMBER m_settingsHeaderSize CONSTANT)
    Q_PROPERTY(qreal aboutEditorHeight MEMBER m_aboutEditorHeight CONSTANT)
    Q_PROPERTY(qreal aboutEditorRadius MEMBER m_aboutEditorRadius CONSTANT)
    Q_PROPERTY(qreal minutesFieldWidth MEMBER m_minutesFieldWidth CONSTANT)
    Q_PROPERTY(qreal projectDot MEMBER m_projectDot CONSTANT)
    Q_PROPERTY(qreal cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(qreal cardPadding MEMBER m_cardPadding CONSTANT)
    // The assistant's settings cards (connections, instructions).
    Q_PROPERTY(qreal cardPadH MEMBER m_cardPadH CONSTANT)
    Q_PROPERTY(qreal cardPadV MEMBER m_cardPadV CONSTANT)
    Q_PROPERTY(qreal cardMark MEMBER m_cardMark CONSTANT)
    Q_PROPERTY(qreal cardMarkGlyph MEMBER m_cardMarkGlyph CONSTANT)
    Q_PROPERTY(qreal cardButtonGap MEMBER m_cardButtonGap CONSTANT)

public:
    using QObject::QObject;

private:
    qreal m_buttonAvatar = 22;
    qreal m_buttonSpacing = 8;
    qreal m_buttonNameSize = 13;
    qreal m_buttonChevronSize = 9;
    qreal m_buttonPadH = 8;
    qreal m_buttonPadV = 5;
    qreal m_rowRadius = 6;
    qreal m_avatarInitialRatio = 0.46;
    qreal m_panelWidth = 300;
    qreal m_panelPadding = 6;
    qreal m_panelRadius = 10;
    qreal m_panelGap = 6;
    qreal m_panelEdge = 8;
    qreal m_sectionPadV = 4;
    qreal m_headerAvatar = 34;
    qreal m_headerSpacing = 12;
    qreal m_headerLineSpacing = 5;
    qreal m_headerPadH = 10;
    qreal m_headerPadTop = 10;
    qreal m_headerPadBottom = 12;
    qreal m_nameSize = 14;
    qreal m_rowSize = 13;
    qreal m_detailSize = 12;
    qreal m_progressHeight = 3;
    qreal m_rowSpacing = 10;
    qreal m_rowPadH = 10;
    qreal m_rowPadV = 6;
    qreal m_symbolBox = 16;
    qreal m_trailingMin = 40;
    qreal m_statusDot = 6;
    qreal m_chipIndent = 36;
    qreal m_chipSpacing = 6;
    qreal m_chipPadH = 8;
    qreal m_chipPadV = 3;
    qreal m_chipTop = 2;
    qreal m_kivLineSpacing = 3;
    qreal m_glyphNudge = 1;
    qreal m_highlightDark = 0.16;
    qreal m_highlightLight = 0.10;
    qreal m_chipOutlineOpacity = 0.5;
    qreal m_activityWidth = 600;
    qreal m_activityHeight = 500;
    qreal m_activityPadding = 24;
    qreal m_activitySpacing = 16;
    qreal m_activityTitleSize = 22;
    qreal m_activityBodySize = 14;
    qreal m_activityDateSize = 12;
    qreal m_activityRowGap = 14;
    qreal m_activityRowInset = 6;
    qreal m_shortcutKeysWidth = 170;
    qreal m_shortcutGroupGap = 20;
    qreal m_shortcutLineGap = 6;
    qreal m_shortcutLineStep = 40;
    qreal m_briefLineSize = 13;
    qreal m_briefLineMinHeight = 36;
    qreal m_briefLineGlyphBox = 22;
    qreal m_briefLineSpacing = 10;
    qreal m_briefTextSize = 14;
    qreal m_briefInset = 16;
    qreal m_briefNoteSize = 11;
    qreal m_briefNoteMargin = 10;
    qreal m_briefMessageSize = 13;
    qreal m_briefMessagePadH = 21;
    qreal m_briefMessagePadV = 12;
    qreal m_briefEditMaxHeight = 150;
    qreal m_briefEditRadius = 8;
    qreal m_accessPadH = 20;
    qreal m_accessPadV = 14;
    qreal m_accessGroupSpacing = 18;
    qreal m_accessRowSpacing = 4;
    qreal m_settingsPadding = 24;
    qreal m_settingsSpacing = 18;
    qreal m_settingsBodySize = 14;
    qreal m_settingsCaptionSize = 13;
    qreal m_settingsHeaderSize = 15;
    qreal m_aboutEditorHeight = 76;
    qreal m_aboutEditorRadius = 8;
    qreal m_minutesFieldWidth = 80;
    qreal m_projectDot = 8;
    qreal m_cardRadius = 10;
    qreal m_cardPadding = 12;
    qreal m_cardPadH = 16;
    qreal m_cardPadV = 16;
    qreal m_cardMark = 28;
    qreal m_cardMarkGlyph = 20;
    qreal m_cardButtonGap = 3;
};

}  // namespace qiro
