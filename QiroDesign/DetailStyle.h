#pragma once
// The metrics of the side pane and the task detail, in points before the
// text scale (QML multiplies font sizes by Tokens.textScale), and the pane's
// fade time. QML singleton `DetailStyle`; constants only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class DetailStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(qreal bodyFontSize MEMBER bodyFontSize CONSTANT)  // description, subtask titles, record bodies, the composer
    Q_PROPERTY(qreal bodyLineSpacing MEMBER bodyLineSpacing CONSTANT)  // extra line spacing of the description
    Q_PROPERTY(qreal smallFontSize MEMBER smallFontSize CONSTANT)  // crumbs, headers, counts, hints
    Q_PROPERTY(qreal readingFontSize MEMBER readingFontSize CONSTANT)  // "Kiv is reading…" and a draft's "To" line
    Q_PROPERTY(qreal titleFontSize MEMBER titleFontSize CONSTANT)  // the title in the pane
    Q_PROPERTY(qreal rowTitleFontSize MEMBER rowTitleFontSize CONSTANT)  // the title edited in a row
    Q_PROPERTY(qreal titlePadding MEMBER titlePadding CONSTANT)  // above and below the title's sizing text
    Q_PROPERTY(qreal titleInputShift MEMBER titleInputShift CONSTANT)  // the title input sits this far left of its sizing text
    Q_PROPERTY(qreal titleLineFactor MEMBER titleLineFactor CONSTANT)  // the title input's height per font size
    Q_PROPERTY(qreal titleRowSpacing MEMBER titleRowSpacing CONSTANT)  // completion box to title
    Q_PROPERTY(qreal holdBoxSize MEMBER holdBoxSize CONSTANT)  // the title row's completion box
    Q_PROPERTY(qreal holdRingSize MEMBER holdRingSize CONSTANT)  // the ring drawn in it
    Q_PROPERTY(qreal headerLeading MEMBER headerLeading CONSTANT)
    Q_PROPERTY(qreal headerTrailing MEMBER headerTrailing CONSTANT)
    Q_PROPERTY(qreal headerTop MEMBER headerTop CONSTANT)
    Q_PROPERTY(qreal headerBottom MEMBER headerBottom CONSTANT)
    Q_PROPERTY(qreal headerSpacing MEMBER headerSpacing CONSTANT)  // between the header's rows
    Q_PROPERTY(qreal topLineMinHeight MEMBER topLineMinHeight CONSTANT)
    Q_PROPERTY(qreal topLineBottom MEMBER topLineBottom CONSTANT)  // below a pane title line
    Q_PROPERTY(qreal topLineSpacing MEMBER topLineSpacing CONSTANT)  // crumbs, More and Close
    Q_PROPERTY(qreal crumbSpacing MEMBER crumbSpacing CONSTANT)  // between crumbs
    Q_PROPERTY(qreal projectDot MEMBER projectDot CONSTANT)  // the project's colour dot
    Q_PROPERTY(qreal crumbRingRoom MEMBER crumbRingRoom CONSTANT)  // a bare button's ring lies 3 outside it
    Q_PROPERTY(qreal closeBox MEMBER closeBox CONSTANT)
    Q_PROPERTY(qreal closeGlyph MEMBER closeGlyph CONSTANT)
    Q_PROPERTY(qreal moreWidth MEMBER moreWidth CONSTANT)
    Q_PROPERTY(qreal moreHeight MEMBER moreHeight CONSTANT)
    Q_PROPERTY(qreal moreGlyph MEMBER moreGlyph CONSTANT)
    Q_PROPERTY(qreal workingTop MEMBER workingTop CONSTANT)  // above the working line
    Q_PROPERTY(qreal workingSpacing MEMBER workingSpacing CONSTANT)  // working words to Stop
    Q_PROPERTY(qreal sectionIndent MEMBER sectionIndent CONSTANT)  // the description, subtasks and record text line up under the title
    Q_PROPERTY(qreal descriptionSpacing MEMBER descriptionSpacing CONSTANT)
    Q_PROPERTY(qreal descriptionMaxLines MEMBER descriptionMaxLines CONSTANT)
    Q_PROPERTY(qreal descriptionMaxLinesWithNote MEMBER descriptionMaxLinesWithNote CONSTANT)
    Q_PROPERTY(qreal chipSpacing MEMBER chipSpacing CONSTANT)  // template chips
    Q_PROPERTY(qreal chipSpacingWide MEMBER chipSpacingWide CONSTANT)  // suggestion answers
    Q_PROPERTY(qreal chipFontSize MEMBER chipFontSize CONSTANT)
    Q_PROPERTY(qreal chipPaddingH MEMBER chipPaddingH CONSTANT)
    Q_PROPERTY(qreal chipPaddingV MEMBER chipPaddingV CONSTANT)
    Q_PROPERTY(qreal lowerSide MEMBER lowerSide CONSTANT)
    Q_PROPERTY(qreal lowerTop MEMBER lowerTop CONSTANT)
    Q_PROPERTY(qreal lowerBottom MEMBER lowerBottom CONSTANT)
    Q_PROPERTY(qreal lowerSpacing MEMBER lowerSpacing CONSTANT)  // between subtasks, suggestions and the record
    Q_PROPERTY(qreal sectionHeaderBottom MEMBER sectionHeaderBottom CONSTANT)
    Q_PROPERTY(qreal rowVertical MEMBER rowVertical CONSTANT)  // above and below a subtask row
    Q_PROPERTY(qreal rowSpacing MEMBER rowSpacing CONSTANT)
    Q_PROPERTY(qreal rowRingBox MEMBER rowRingBox CONSTANT)  // the completion ring's box in a subtask row
    Q_PROPERTY(qreal subtaskRing MEMBER subtaskRing CONSTANT)
    Q_PROPERTY(qreal subtaskRingScale MEMBER subtaskRingScale CONSTANT)
    Q_PROPERTY(qreal plusBox MEMBER plusBox CONSTANT)  // the add field's plus
    Q_PROPERTY(qreal plusGlyph MEMBER plusGlyph CONSTANT)
    Q_PROPERTY(qreal suggestionSpacing MEMBER suggestionSpacing CONSTANT)
    Q_PROPERTY(qreal suggestionBox MEMBER suggestionBox CONSTANT)
    Q_PROPERTY(qreal suggestionRadius MEMBER suggestionRadius CONSTANT)
    Q_PROPERTY(qreal suggestionActionsTop MEMBER suggestionActionsTop CONSTANT)
    Q_PROPERTY(qreal recordSpacing MEMBER recordSpacing CONSTANT)
    Q_PROPERTY(qreal recordEntrySpacing MEMBER recordEntrySpacing CONSTANT)
    Q_PROPERTY(qreal recordAvatarSpacing MEMBER recordAvatarSpacing CONSTANT)
    Q_PROPERTY(qreal draftLeading MEMBER draftLeading CONSTANT)
    Q_PROPERTY(qreal draftTop MEMBER draftTop CONSTANT)
    Q_PROPERTY(qreal draftSpacing MEMBER draftSpacing CONSTANT)
    Q_PROPERTY(qreal draftRule MEMBER draftRule CONSTANT)
    Q_PROPERTY(qreal confirmTop MEMBER confirmTop CONSTANT)
    Q_PROPERTY(qreal confirmSpacing MEMBER confirmSpacing CONSTANT)
    Q_PROPERTY(qreal composerLeading MEMBER composerLeading CONSTANT)
    Q_PROPERTY(qreal composerTrailing MEMBER composerTrailing CONSTANT)
    Q_PROPERTY(qreal composerTop MEMBER composerTop CONSTANT)
    Q_PROPERTY(qreal composerRowMin MEMBER composerRowMin CONSTANT)
    Q_PROPERTY(qreal composerSpacing MEMBER composerSpacing CONSTANT)
    Q_PROPERTY(qreal composerGlyph MEMBER composerGlyph CONSTANT)
    Q_PROPERTY(qreal composerGlyphBottom MEMBER composerGlyphBottom CONSTANT)
    Q_PROPERTY(qreal composerFieldBottom MEMBER composerFieldBottom CONSTANT)
    Q_PROPERTY(qreal composerHintBottom MEMBER composerHintBottom CONSTANT)
    Q_PROPERTY(qreal composerHintGlyph MEMBER composerHintGlyph CONSTANT)
    Q_PROPERTY(qreal composerMin MEMBER composerMin CONSTANT)  // the field's height at text scale 1
    Q_PROPERTY(qreal composerMax MEMBER composerMax CONSTANT)
    Q_PROPERTY(int paneFadeMs MEMBER paneFadeMs CONSTANT)
    Q_PROPERTY(int sheetInMs MEMBER sheetInMs CONSTANT)  // sheet and pane in, curve (0.2, 0, 0, 1)
    Q_PROPERTY(int sheetOutMs MEMBER sheetOutMs CONSTANT)  // and out, curve (0.4, 0, 1, 1)  // a new task's detail fades in

public:
    explicit DetailStyle(QObject* parent = nullptr) : QObject(parent) {}

    qreal bodyFontSize = 14;
    qreal bodyLineSpacing = 3;
    qreal smallFontSize = 12;
    qreal readingFontSize = 13;
    qreal titleFontSize = 20;
    qreal rowTitleFontSize = 14;
    qreal titlePadding = 3;
    qreal titleInputShift = 6;
    qreal titleLineFactor = 1.6;
    qreal titleRowSpacing = 8;
    qreal holdBoxSize = 26;
    qreal holdRingSize = 17;
    qreal headerLeading = 20;
    qreal headerTrailing = 16;
    qreal headerTop = 14;
    qreal headerBottom = 16;
    qreal headerSpacing = 10;
    qreal topLineMinHeight = 26;
    qreal topLineBottom = 12;
    qreal topLineSpacing = 14;
    qreal crumbSpacing = 6;
    qreal projectDot = 8;
    qreal crumbRingRoom = 3;
    qreal closeBox = 14;
    qreal closeGlyph = 11;
    qreal moreWidth = 18;
    qreal moreHeight = 16;
    qreal moreGlyph = 13;
    qreal workingTop = 2;
    qreal workingSpacing = 10;
    qreal sectionIndent = 34;
    qreal descriptionSpacing = 6;
    qreal descriptionMaxLines = 8;
    qreal descriptionMaxLinesWithNote = 12;
    qreal chipSpacing = 6;
    qreal chipSpacingWide = 8;
    qreal chipFontSize = 13;
    qreal chipPaddingH = 10;
    qreal chipPaddingV = 4;
    qreal lowerSide = 20;
    qreal lowerTop = 16;
    qreal lowerBottom = 16;
    qreal lowerSpacing = 16;
    qreal sectionHeaderBottom = 6;
    qreal rowVertical = 8;
    qreal rowSpacing = 12;
    qreal rowRingBox = 24;
    qreal subtaskRing = 17;
    qreal subtaskRingScale = 0.9;
    qreal plusBox = 20;
    qreal plusGlyph = 11;
    qreal suggestionSpacing = 10;
    qreal suggestionBox = 14;
    qreal suggestionRadius = 6;
    qreal suggestionActionsTop = 12;
    qreal recordSpacing = 16;
    qreal recordEntrySpacing = 2;
    qreal recordAvatarSpacing = 10;
    qreal draftLeading = 12;
    qreal draftTop = 8;
    qreal draftSpacing = 4;
    qreal draftRule = 2;
    qreal confirmTop = 6;
    qreal confirmSpacing = 8;
    qreal composerLeading = 20;
    qreal composerTrailing = 16;
    qreal composerTop = 16;
    qreal composerRowMin = 52;
    qreal composerSpacing = 10;
    qreal composerGlyph = 18;
    qreal composerGlyphBottom = 17;
    qreal composerFieldBottom = 16;
    qreal composerHintBottom = 18;
    qreal composerHintGlyph = 12;
    qreal composerMin = 20;
    qreal composerMax = 110;
    int paneFadeMs = 120;
    int sheetInMs = 240;
    int sheetOutMs = 180;
};

}  // namespace qiro
