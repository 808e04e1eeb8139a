#pragma once
// The metrics of the list pages (task lists, inline add, page header,
// section list, Labels and Completed pages), in device-independent pixels,
// so the pages' views carry no size of their own. QML reads them through the
// singleton `ListStyle` of the module "QiroDesign"; colours are the tokens'.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class ListStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal indentStep READ indentStep CONSTANT)  // per outline level, leading
    Q_PROPERTY(qreal contextLeading READ contextLeading CONSTANT)  // a context line's leading padding
    Q_PROPERTY(qreal contextPadV READ contextPadV CONSTANT)  // above and below a context line
    Q_PROPERTY(qreal contextFontSize READ contextFontSize CONSTANT)  // a context line
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)  // a task row
    Q_PROPERTY(qreal rowBox READ rowBox CONSTANT)  // a task row's completion box
    Q_PROPERTY(qreal rowSpacing READ rowSpacing CONSTANT)  // between a row's box and title
    Q_PROPERTY(qreal rowLeading READ rowLeading CONSTANT)  // a task row's leading padding
    Q_PROPERTY(qreal addPadV READ addPadV CONSTANT)  // above and below the closed "Add task" line
    Q_PROPERTY(qreal addLeading READ addLeading CONSTANT)  // before the closed "Add task" line's plus
    Q_PROPERTY(qreal addGlyphBox READ addGlyphBox CONSTANT)  // the plus glyph's frame
    Q_PROPERTY(qreal addGlyphSize READ addGlyphSize CONSTANT)  // the plus glyph
    Q_PROPERTY(qreal addSpacing READ addSpacing CONSTANT)  // between the plus and its text
    Q_PROPERTY(qreal bodyFontSize READ bodyFontSize CONSTANT)  // task titles, add lines, label names
    Q_PROPERTY(qreal smallFontSize READ smallFontSize CONSTANT)  // counts, times, project names
    Q_PROPERTY(qreal stripFontSize READ stripFontSize CONSTANT)  // the Upcoming strip
    Q_PROPERTY(qreal editorSpacing READ editorSpacing CONSTANT)  // between the editor's field and its parsed line
    Q_PROPERTY(qreal editorPadding READ editorPadding CONSTANT)  // inside the editor
    Q_PROPERTY(qreal editorTop READ editorTop CONSTANT)  // above the editor
    Q_PROPERTY(qreal editorRadius READ editorRadius CONSTANT)  // the editor's corners
    Q_PROPERTY(qreal stripPadV READ stripPadV CONSTANT)  // above and below the Upcoming strip
    Q_PROPERTY(qreal headerGap READ headerGap CONSTANT)  // least space between the title group and the controls on one line
    Q_PROPERTY(qreal headerLineGap READ headerLineGap CONSTANT)  // between the title group and the controls when they wrap
    Q_PROPERTY(qreal headerBottom READ headerBottom CONSTANT)  // below the page header
    Q_PROPERTY(qreal headerTitleSize READ headerTitleSize CONSTANT)  // the page title
    Q_PROPERTY(qreal headerSpacing READ headerSpacing CONSTANT)  // between title, date and summary
    Q_PROPERTY(qreal controlsSpacing READ controlsSpacing CONSTANT)  // between page controls
    Q_PROPERTY(qreal filtersHeight READ filtersHeight CONSTANT)  // the Filters button
    Q_PROPERTY(qreal filtersPadH READ filtersPadH CONSTANT)  // inside the Filters button, left and right
    Q_PROPERTY(qreal filtersRadius READ filtersRadius CONSTANT)  // the Filters button's corners
    Q_PROPERTY(qreal filtersSpacing READ filtersSpacing CONSTANT)  // inside the Filters button
    Q_PROPERTY(qreal filtersGlyph READ filtersGlyph CONSTANT)  // the Filters glyph
    Q_PROPERTY(qreal emptyPadV READ emptyPadV CONSTANT)  // above and below the empty-result notice
    Q_PROPERTY(qreal emptySpacing READ emptySpacing CONSTANT)  // inside the empty-result notice
    Q_PROPERTY(qreal emptyTitleSize READ emptyTitleSize CONSTANT)  // the empty-result title
    Q_PROPERTY(qreal labelRowPadV READ labelRowPadV CONSTANT)  // above and below a label row
    Q_PROPERTY(qreal labelTagBox READ labelTagBox CONSTANT)  // a label row's tag glyph frame
    Q_PROPERTY(qreal menuTrigger READ menuTrigger CONSTANT)  // a row's actions menu trigger
    Q_PROPERTY(qreal completedRowPadV READ completedRowPadV CONSTANT)  // above and below a completion row
    Q_PROPERTY(qreal completedProjectWidth READ completedProjectWidth CONSTANT)  // the project column of the Completed page
    Q_PROPERTY(qreal dividerHeight READ dividerHeight CONSTANT)  // an "Add section" divider
    Q_PROPERTY(qreal dividerSpacing READ dividerSpacing CONSTANT)  // between a divider's rules and text
    Q_PROPERTY(qreal sectionFieldPadV READ sectionFieldPadV CONSTANT)  // above and below the section name field
    Q_PROPERTY(qreal sectionFieldSize READ sectionFieldSize CONSTANT)  // the section name field
    Q_PROPERTY(qreal sectionGap READ sectionGap CONSTANT)  // below a section or day with tasks
    Q_PROPERTY(qreal dayGapEmpty READ dayGapEmpty CONSTANT)  // below a day without tasks
    Q_PROPERTY(qreal dialogFieldWidth READ dialogFieldWidth CONSTANT)  // the rename dialog's field
    Q_PROPERTY(qreal parsedFontSize READ parsedFontSize CONSTANT)  // the inline add's parsed-fields line
    Q_PROPERTY(qreal readableListWidth READ readableListWidth CONSTANT)  // widest a project's or Upcoming's list runs

public:
    explicit ListStyle(QObject* parent = nullptr) : QObject(parent) {}

    static constexpr qreal indentStep() { return 20; }
    static constexpr qreal contextLeading() { return 34; }
    static constexpr qreal contextPadV() { return 8; }
    static constexpr qreal contextFontSize() { return 12; }
    static constexpr qreal rowHeight() { return 36; }
    static constexpr qreal rowBox() { return 18; }
    static constexpr qreal rowSpacing() { return 10; }
    static constexpr qreal rowLeading() { return 6; }
    static constexpr qreal addPadV() { return 12; }
    // The plus centred on a task row's box (10 in, 24 wide) and "Add task"
    // starting where row titles start (44 in).
    static constexpr qreal addLeading() { return 12; }
    static constexpr qreal addGlyphBox() { return 20; }
    static constexpr qreal addGlyphSize() { return 12; }
    static constexpr qreal addSpacing() { return 12; }
    static constexpr qreal bodyFontSize() { return 14; }
    static constexpr qreal smallFontSize() { return 12; }
    static constexpr qreal stripFontSize() { return 13; }
    static constexpr qreal editorSpacing() { return 8; }
    static constexpr qreal editorPadding() { return 12; }
    static constexpr qreal editorTop() { return 8; }
    static constexpr qreal editorRadius() { return 8; }
    static constexpr qreal stripPadV() { return 12; }
    static constexpr qreal headerGap() { return 16; }
    static constexpr qreal headerLineGap() { return 10; }
    static constexpr qreal headerBottom() { return 24; }
    static constexpr qreal headerTitleSize() { return 28; }
    static constexpr qreal headerSpacing() { return 12; }
    static constexpr qreal controlsSpacing() { return 12; }
    static constexpr qreal filtersHeight() { return 28; }
    static constexpr qreal filtersPadH() { return 8; }
    static constexpr qreal filtersRadius() { return 6; }
    static constexpr qreal filtersSpacing() { return 6; }
    static constexpr qreal filtersGlyph() { return 14; }
    static constexpr qreal emptyPadV() { return 28; }
    static constexpr qreal emptySpacing() { return 8; }
    static constexpr qreal emptyTitleSize() { return 15; }
    static constexpr qreal labelRowPadV() { return 12; }
    static constexpr qreal labelTagBox() { return 20; }
    static constexpr qreal menuTrigger() { return 24; }
    static constexpr qreal completedRowPadV() { return 10; }
    static constexpr qreal completedProjectWidth() { return 110; }
    static constexpr qreal dividerHeight() { return 28; }
    static constexpr qreal dividerSpacing() { return 10; }
    static constexpr qreal sectionFieldPadV() { return 10; }
    static constexpr qreal sectionFieldSize() { return 15; }
    static constexpr qreal sectionGap() { return 24; }
    static constexpr qreal dayGapEmpty() { return 14; }
    static constexpr qreal dialogFieldWidth() { return 280; }
    static constexpr qreal parsedFontSize() { return 12; }
    // Lines of a project page or of Upcoming stay short enough to read in one
    // sweep however wide the window is; the rest of the page stays empty.
    static constexpr qreal readableListWidth() { return 680; }
};

}  // namespace qiro
