#pragma once
// The metrics of the navigation views (the sidebar, its rows and editors, the
// filters panel and its choosers), in device-independent pixels, so the views
// carry no size of their own. QML reads them through the singleton
// `NavigationStyle` of the module "QiroDesign"; colours are the tokens'.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class NavigationStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal sidebarPadH READ sidebarPadH CONSTANT)  // the column's left and right padding
    Q_PROPERTY(qreal sidebarBottom READ sidebarBottom CONSTANT)  // below the column
    Q_PROPERTY(qreal sidebarSectionGap READ sidebarSectionGap CONSTANT)  // between the column's groups
    Q_PROPERTY(qreal sidebarTopSpace READ sidebarTopSpace CONSTANT)  // the clear space at the top
    Q_PROPERTY(qreal sidebarAccountGap READ sidebarAccountGap CONSTANT)  // between the account button and the destinations
    Q_PROPERTY(qreal sidebarRowGap READ sidebarRowGap CONSTANT)  // between rows of a section
    Q_PROPERTY(qreal sectionFont READ sectionFont CONSTANT)  // section captions
    Q_PROPERTY(qreal sectionTracking READ sectionTracking CONSTANT)  // section captions' letter spacing
    Q_PROPERTY(qreal sectionPadH READ sectionPadH CONSTANT)  // section captions, left and right
    Q_PROPERTY(qreal sectionPadTop READ sectionPadTop CONSTANT)  // above a section caption
    Q_PROPERTY(qreal sectionPadBottom READ sectionPadBottom CONSTANT)  // below a section caption
    Q_PROPERTY(qreal addPadRight READ addPadRight CONSTANT)  // right of a section's add button
    Q_PROPERTY(qreal rowPadH READ rowPadH CONSTANT)  // a row's label, left and right
    Q_PROPERTY(qreal rowPadV READ rowPadV CONSTANT)  // a row's label, above and below
    Q_PROPERTY(qreal rowSpacing READ rowSpacing CONSTANT)  // between a row's icon, title and count
    Q_PROPERTY(qreal iconCell READ iconCell CONSTANT)  // a row's icon cell
    Q_PROPERTY(qreal iconSize READ iconSize CONSTANT)  // a row's symbol
    Q_PROPERTY(qreal rowFont READ rowFont CONSTANT)  // row titles
    Q_PROPERTY(qreal countFont READ countFont CONSTANT)  // counts
    Q_PROPERTY(qreal countWidth READ countWidth CONSTANT)  // the count column
    Q_PROPERTY(qreal rowRadius READ rowRadius CONSTANT)  // a row's selection ground
    Q_PROPERTY(qreal selectedOpacity READ selectedOpacity CONSTANT)  // the accent wash of a selected row
    Q_PROPERTY(qreal indentStep READ indentStep CONSTANT)  // per project level
    Q_PROPERTY(qreal disclosureWidth READ disclosureWidth CONSTANT)  // a project row's disclosure cell
    Q_PROPERTY(qreal disclosureHeight READ disclosureHeight CONSTANT)  // the chevron's frame
    Q_PROPERTY(qreal disclosureGlyph READ disclosureGlyph CONSTANT)  // the chevron
    Q_PROPERTY(qreal projectDot READ projectDot CONSTANT)  // a project's colour dot
    Q_PROPERTY(qreal projectSpacing READ projectSpacing CONSTANT)  // between a project's dot, name and count
    Q_PROPERTY(qreal nameGap READ nameGap CONSTANT)  // least space after a project's name
    Q_PROPERTY(qreal addGlyphBox READ addGlyphBox CONSTANT)  // a section's add button
    Q_PROPERTY(qreal addGlyph READ addGlyph CONSTANT)  // its plus
    Q_PROPERTY(qreal dropBar READ dropBar CONSTANT)  // the drop bar's thickness
    Q_PROPERTY(qreal dropRadius READ dropRadius CONSTANT)  // the drop outline's corners
    Q_PROPERTY(qreal zoneHeight READ zoneHeight CONSTANT)  // the top-level drop zone
    Q_PROPERTY(qreal smallFont READ smallFont CONSTANT)  // the zone, the Archived group, messages
    Q_PROPERTY(qreal editorPadH READ editorPadH CONSTANT)  // the inline editor's field, left and right
    Q_PROPERTY(qreal editorPadV READ editorPadV CONSTANT)  // the inline editor's field, above and below
    Q_PROPERTY(qreal washOpacity READ washOpacity CONSTANT)  // a landing wash at its start
    Q_PROPERTY(qreal washDuration READ washDuration CONSTANT)  // the landing wash's fade, in milliseconds
    Q_PROPERTY(qreal accountPadH READ accountPadH CONSTANT)  // the account button, left and right
    Q_PROPERTY(qreal accountPadV READ accountPadV CONSTANT)  // the account button, above and below
    Q_PROPERTY(qreal accountAvatar READ accountAvatar CONSTANT)  // the account avatar
    Q_PROPERTY(qreal accountFont READ accountFont CONSTANT)  // the account button's name
    Q_PROPERTY(qreal panelWidth READ panelWidth CONSTANT)  // the filters panel
    Q_PROPERTY(qreal panelRadius READ panelRadius CONSTANT)  // its corners
    Q_PROPERTY(qreal panelFont READ panelFont CONSTANT)  // its default text
    Q_PROPERTY(qreal panelShadowRadius READ panelShadowRadius CONSTANT)  // its shadow's blur
    Q_PROPERTY(qreal panelShadowOffset READ panelShadowOffset CONSTANT)  // its shadow, downwards
    Q_PROPERTY(qreal panelPadH READ panelPadH CONSTANT)  // its sections, left and right
    Q_PROPERTY(qreal panelPadV READ panelPadV CONSTANT)  // its sections, above and below
    Q_PROPERTY(qreal panelStackSpacing READ panelStackSpacing CONSTANT)  // between rows of a section
    Q_PROPERTY(qreal whoLabelWidth READ whoLabelWidth CONSTANT)  // the Who caption
    Q_PROPERTY(qreal controlPad READ controlPad CONSTANT)  // inside a segmented control
    Q_PROPERTY(qreal segmentSpacing READ segmentSpacing CONSTANT)  // between segments
    Q_PROPERTY(qreal segmentHeight READ segmentHeight CONSTANT)  // a Who segment
    Q_PROPERTY(qreal layoutSegmentHeight READ layoutSegmentHeight CONSTANT)  // a layout segment
    Q_PROPERTY(qreal chipFont READ chipFont CONSTANT)  // chips and segments
    Q_PROPERTY(qreal chipRadius READ chipRadius CONSTANT)  // chips and segments
    Q_PROPERTY(qreal tintOpacity READ tintOpacity CONSTANT)  // the accent fill of a selected chip or segment
    Q_PROPERTY(qreal strokeOpacity READ strokeOpacity CONSTANT)  // the accent stroke of a selected chip
    Q_PROPERTY(qreal markSpacing READ markSpacing CONSTANT)  // between the mark chips
    Q_PROPERTY(qreal markChipPadH READ markChipPadH CONSTANT)  // a mark chip, left and right
    Q_PROPERTY(qreal markChipHeight READ markChipHeight CONSTANT)  // a mark chip
    Q_PROPERTY(qreal markDot READ markDot CONSTANT)  // the needs-you dot
    Q_PROPERTY(qreal chipRowSpacing READ chipRowSpacing CONSTANT)  // between date and priority chips
    Q_PROPERTY(qreal chipLabelSpacing READ chipLabelSpacing CONSTANT)  // inside a chip
    Q_PROPERTY(qreal dateChipPadH READ dateChipPadH CONSTANT)  // a date chip, left and right
    Q_PROPERTY(qreal filterChipHeight READ filterChipHeight CONSTANT)  // date and priority chips
    Q_PROPERTY(qreal priorityChipWidth READ priorityChipWidth CONSTANT)  // a priority chip
    Q_PROPERTY(qreal robotSize READ robotSize CONSTANT)  // the robot in the Kiv segment and the Waiting chip
    Q_PROPERTY(qreal robotFrame READ robotFrame CONSTANT)  // its frame in the Kiv segment
    Q_PROPERTY(qreal waitingRobotFrame READ waitingRobotFrame CONSTANT)  // its frame in the Waiting chip
    Q_PROPERTY(qreal captionWidth READ captionWidth CONSTANT)  // a choice row's caption
    Q_PROPERTY(qreal activeDot READ activeDot CONSTANT)  // the dot of an active row
    Q_PROPERTY(qreal choiceSpacing READ choiceSpacing CONSTANT)  // between a caption and its value
    Q_PROPERTY(qreal valuePadH READ valuePadH CONSTANT)  // a choice value, left and right
    Q_PROPERTY(qreal valueHeight READ valueHeight CONSTANT)  // a choice value
    Q_PROPERTY(qreal valueRadius READ valueRadius CONSTANT)  // a choice value's corners
    Q_PROPERTY(qreal valueSpacing READ valueSpacing CONSTANT)  // inside a choice value
    Q_PROPERTY(qreal valueChevron READ valueChevron CONSTANT)  // a choice value's chevron
    Q_PROPERTY(qreal directionWidth READ directionWidth CONSTANT)  // the sort direction button
    Q_PROPERTY(qreal directionHeight READ directionHeight CONSTANT)  // the sort direction button
    Q_PROPERTY(qreal toggleHeight READ toggleHeight CONSTANT)  // the Completed tasks switch
    Q_PROPERTY(qreal savedRowHeight READ savedRowHeight CONSTANT)  // the saved-filter row
    Q_PROPERTY(qreal chooserPad READ chooserPad CONSTANT)  // a chooser page's padding
    Q_PROPERTY(qreal chooserSpacing READ chooserSpacing CONSTANT)  // between a chooser page's parts
    Q_PROPERTY(qreal findPad READ findPad CONSTANT)  // the find field's inset
    Q_PROPERTY(qreal findRadius READ findRadius CONSTANT)  // the find field's corners
    Q_PROPERTY(qreal shortListHeight READ shortListHeight CONSTANT)  // the Group by and Sort lists
    Q_PROPERTY(qreal longListHeight READ longListHeight CONSTANT)  // the Label and Project lists
    Q_PROPERTY(qreal optionHeight READ optionHeight CONSTANT)  // an option row
    Q_PROPERTY(qreal emptyPadV READ emptyPadV CONSTANT)  // above and below "No options yet"
    Q_PROPERTY(qreal backFont READ backFont CONSTANT)  // the back button's title
    Q_PROPERTY(qreal backChevronBox READ backChevronBox CONSTANT)  // the back button's chevron frame
    Q_PROPERTY(qreal backSpacing READ backSpacing CONSTANT)  // inside the back button
    Q_PROPERTY(qreal backPadLeading READ backPadLeading CONSTANT)  // the back button, leading
    Q_PROPERTY(qreal backPadTrailing READ backPadTrailing CONSTANT)  // the back button, trailing
    Q_PROPERTY(qreal backPadV READ backPadV CONSTANT)  // the back button, above and below
    Q_PROPERTY(qreal backRadius READ backRadius CONSTANT)  // the back button's corners

public:
    explicit NavigationStyle(QObject* parent = nullptr) : QObject(parent) {}

    static constexpr qreal sidebarPadH() { return 10; }
    static constexpr qreal sidebarBottom() { return 16; }
    static constexpr qreal sidebarSectionGap() { return 18; }
    static constexpr qreal sidebarTopSpace() { return 22; }
    static constexpr qreal sidebarAccountGap() { return 10; }
    static constexpr qreal sidebarRowGap() { return 2; }
    static constexpr qreal sectionFont() { return 11; }
    static constexpr qreal sectionTracking() { return 0.66; }
    static constexpr qreal sectionPadH() { return 10; }
    static constexpr qreal sectionPadTop() { return 4; }
    static constexpr qreal sectionPadBottom() { return 6; }
    static constexpr qreal addPadRight() { return 3; }
    static constexpr qreal rowPadH() { return 10; }
    static constexpr qreal rowPadV() { return 7; }
    static constexpr qreal rowSpacing() { return 10; }
    static constexpr qreal iconCell() { return 18; }
    static constexpr qreal iconSize() { return 14; }
    static constexpr qreal rowFont() { return 14; }
    static constexpr qreal countFont() { return 12; }
    static constexpr qreal countWidth() { return 24; }
    static constexpr qreal rowRadius() { return 6; }
    static constexpr qreal selectedOpacity() { return 0.16; }
    static constexpr qreal indentStep() { return 12; }
    static constexpr qreal disclosureWidth() { return 16; }
    static constexpr qreal disclosureHeight() { return 30; }
    static constexpr qreal disclosureGlyph() { return 9; }
    static constexpr qreal projectDot() { return 8; }
    static constexpr qreal projectSpacing() { return 8; }
    static constexpr qreal nameGap() { return 4; }
    static constexpr qreal addGlyphBox() { return 24; }
    static constexpr qreal addGlyph() { return 11; }
    static constexpr qreal dropBar() { return 2; }
    static constexpr qreal dropRadius() { return 6; }
    static constexpr qreal zoneHeight() { return 28; }
    static constexpr qreal smallFont() { return 12; }
    static constexpr qreal editorPadH() { return 10; }
    static constexpr qreal editorPadV() { return 7; }
    static constexpr qreal washOpacity() { return 0.14; }
    static constexpr qreal washDuration() { return 1200; }
    static constexpr qreal accountPadH() { return 8; }
    static constexpr qreal accountPadV() { return 5; }
    static constexpr qreal accountAvatar() { return 22; }
    static constexpr qreal accountFont() { return 13; }
    static constexpr qreal panelWidth() { return 320; }
    static constexpr qreal panelRadius() { return 6; }
    static constexpr qreal panelFont() { return 14; }
    static constexpr qreal panelShadowRadius() { return 16; }
    static constexpr qreal panelShadowOffset() { return 8; }
    static constexpr qreal panelPadH() { return 18; }
    static constexpr qreal panelPadV() { return 14; }
    static constexpr qreal panelStackSpacing() { return 8; }
    static constexpr qreal whoLabelWidth() { return 42; }
    static constexpr qreal controlPad() { return 3; }
    static constexpr qreal segmentSpacing() { return 2; }
    static constexpr qreal segmentHeight() { return 26; }
    static constexpr qreal layoutSegmentHeight() { return 24; }
    static constexpr qreal chipFont() { return 12; }
    static constexpr qreal chipRadius() { return 6; }
    static constexpr qreal tintOpacity() { return 0.14; }
    static constexpr qreal strokeOpacity() { return 0.4; }
    static constexpr qreal markSpacing() { return 6; }
    static constexpr qreal markChipPadH() { return 10; }
    static constexpr qreal markChipHeight() { return 30; }
    static constexpr qreal markDot() { return 6; }
    static constexpr qreal chipRowSpacing() { return 5; }
    static constexpr qreal chipLabelSpacing() { return 5; }
    static constexpr qreal dateChipPadH() { return 9; }
    static constexpr qreal filterChipHeight() { return 28; }
    static constexpr qreal priorityChipWidth() { return 44; }
    static constexpr qreal robotSize() { return 12; }
    static constexpr qreal robotFrame() { return 16; }
    static constexpr qreal waitingRobotFrame() { return 18; }
    static constexpr qreal captionWidth() { return 72; }
    static constexpr qreal activeDot() { return 4; }
    static constexpr qreal choiceSpacing() { return 10; }
    static constexpr qreal valuePadH() { return 10; }
    static constexpr qreal valueHeight() { return 30; }
    static constexpr qreal valueRadius() { return 8; }
    static constexpr qreal valueSpacing() { return 6; }
    static constexpr qreal valueChevron() { return 11; }
    static constexpr qreal directionWidth() { return 24; }
    static constexpr qreal directionHeight() { return 28; }
    static constexpr qreal toggleHeight() { return 26; }
    static constexpr qreal savedRowHeight() { return 46; }
    static constexpr qreal chooserPad() { return 18; }
    static constexpr qreal chooserSpacing() { return 12; }
    static constexpr qreal findPad() { return 8; }
    static constexpr qreal findRadius() { return 8; }
    static constexpr qreal shortListHeight() { return 220; }
    static constexpr qreal longListHeight() { return 260; }
    static constexpr qreal optionHeight() { return 32; }
    static constexpr qreal emptyPadV() { return 14; }
    static constexpr qreal backFont() { return 12; }
    static constexpr qreal backChevronBox() { return 14; }
    static constexpr qreal backSpacing() { return 4; }
    static constexpr qreal backPadLeading() { return 4; }
    static constexpr qreal backPadTrailing() { return 8; }
    static constexpr qreal backPadV() { return 4; }
    static constexpr qreal backRadius() { return 6; }
};

}  // namespace qiro
