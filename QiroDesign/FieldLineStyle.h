#pragma once
// The style of typed field words and of the field line: the colours of token
// pills, the line's fill and border, the suggestion panel, its shadow and
// highlighted row (each with a light and a dark value), and the metrics of
// the pills, chips, field line, suggestion panel and quick-add preview, in
// points before the text scale. QML reads them through the singleton
// `FieldLineStyle`, whose colours follow the tokens' appearance; C++ (the
// token styling) through `color(role, dark)`.
//
// Main thread for the QML object; the static functions are pure.

#include "QiroCore/Model/Priority.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class Tokens;

class FieldLineStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor activePill READ activePill NOTIFY appearanceChanged)      // pill of the highlighted token
    Q_PROPERTY(QColor datePill READ datePill NOTIFY appearanceChanged)          // pill of a date
    Q_PROPERTY(QColor fieldPill READ fieldPill NOTIFY appearanceChanged)        // pill of other kinds and p4
    Q_PROPERTY(QColor fieldText READ fieldText NOTIFY appearanceChanged)        // text of other kinds in the field line
    Q_PROPERTY(QColor lineOutline READ lineOutline NOTIFY appearanceChanged)    // the editing field line's border
    Q_PROPERTY(QColor lineFill READ lineFill NOTIFY appearanceChanged)          // the editing field line's ground
    Q_PROPERTY(QColor panelFill READ panelFill NOTIFY appearanceChanged)        // the suggestion panel
    Q_PROPERTY(QColor panelShadow READ panelShadow NOTIFY appearanceChanged)    // its shadow
    Q_PROPERTY(QColor rowHighlight READ rowHighlight NOTIFY appearanceChanged)  // its highlighted row

    // Metrics.
    Q_PROPERTY(qreal pillInset READ pillInset CONSTANT)  // pills reach this far beyond their first and last glyph
    Q_PROPERTY(qreal pillRadius READ pillRadius CONSTANT)  // pill corners
    Q_PROPERTY(qreal pillHeightExtra READ pillHeightExtra CONSTANT)  // a field line pill is the font size plus this
    Q_PROPERTY(qreal chipSpacing READ chipSpacing CONSTANT)  // between chips of the rest line
    Q_PROPERTY(qreal chipFontSize READ chipFontSize CONSTANT)  // chips, times the text scale
    Q_PROPERTY(qreal chipMinHeight READ chipMinHeight CONSTANT)  // the rest line, times the text scale
    Q_PROPERTY(qreal chipInnerSpacing READ chipInnerSpacing CONSTANT)  // project dot to name
    Q_PROPERTY(qreal chipDot READ chipDot CONSTANT)  // the project dot
    Q_PROPERTY(qreal chipGlyph READ chipGlyph CONSTANT)  // the bell of the reminder chip, times the text scale
    Q_PROPERTY(qreal chipGlyphSpacing READ chipGlyphSpacing CONSTANT)  // bell to text
    Q_PROPERTY(qreal restLeading READ restLeading CONSTANT)  // left inset of the resting line
    Q_PROPERTY(qreal restSpacing READ restSpacing CONSTANT)  // chips to note
    Q_PROPERTY(qreal noteFontSize READ noteFontSize CONSTANT)  // notes under the line, times the text scale
    Q_PROPERTY(qreal lineFontSize READ lineFontSize CONSTANT)  // text of the field line, times the text scale
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)  // the field box plus its margin, times the text scale
    Q_PROPERTY(qreal lineRadius READ lineRadius CONSTANT)  // the field box
    Q_PROPERTY(qreal linePadding READ linePadding CONSTANT)  // text inset inside the field box
    Q_PROPERTY(qreal lineSpacing READ lineSpacing CONSTANT)  // field box to its note
    Q_PROPERTY(qreal editLeading READ editLeading CONSTANT)  // left inset of the editing line
    Q_PROPERTY(qreal panelOffset READ panelOffset CONSTANT)  // below the field box
    Q_PROPERTY(qreal noteOffset READ noteOffset CONSTANT)  // the panel moves down this much for a note, times the text scale
    Q_PROPERTY(qreal panelWidth READ panelWidth CONSTANT)  // the overview panel, times the text scale
    Q_PROPERTY(qreal panelTitledWidth READ panelTitledWidth CONSTANT)  // a panel with a header, times the text scale
    Q_PROPERTY(qreal panelPadding READ panelPadding CONSTANT)  // inside the panel
    Q_PROPERTY(qreal panelRadius READ panelRadius CONSTANT)  // panel corners
    Q_PROPERTY(qreal panelShadowRadius READ panelShadowRadius CONSTANT)  // panel shadow blur
    Q_PROPERTY(qreal panelShadowOffsetY READ panelShadowOffsetY CONSTANT)  // panel shadow, downwards
    Q_PROPERTY(qreal headerFontSize READ headerFontSize CONSTANT)  // panel header, times the text scale
    Q_PROPERTY(qreal rowFontSize READ rowFontSize CONSTANT)  // suggestion rows, times the text scale
    Q_PROPERTY(qreal rowPaddingH READ rowPaddingH CONSTANT)  // suggestion rows, left and right
    Q_PROPERTY(qreal rowPaddingV READ rowPaddingV CONSTANT)  // suggestion rows, above and below
    Q_PROPERTY(qreal rowSpacing READ rowSpacing CONSTANT)  // title to detail
    Q_PROPERTY(qreal rowRadius READ rowRadius CONSTANT)  // the highlighted row
    Q_PROPERTY(qreal dividerPadding READ dividerPadding CONSTANT)  // above and below a divider
    Q_PROPERTY(qreal calendarWidth READ calendarWidth CONSTANT)  // the calendar pop-over
    Q_PROPERTY(qreal calendarPadding READ calendarPadding CONSTANT)  // inside the calendar pop-over
    Q_PROPERTY(qreal calendarSpacing READ calendarSpacing CONSTANT)  // between its parts
    Q_PROPERTY(qreal previewHeight READ previewHeight CONSTANT)  // the quick-add preview strip
    Q_PROPERTY(qreal previewFontSize READ previewFontSize CONSTANT)  // its hint (not scaled)

public:
    enum class Role { activePill, datePill, fieldPill, fieldText, lineOutline, lineFill, panelFill, panelShadow, rowHighlight };

    static QColor color(Role role, bool dark);
    // p1-p3: the priority's colour at 0.14 (dark) or 0.08 (light); p4: fieldPill.
    static QColor priorityPill(Priority priority, bool dark);

    explicit FieldLineStyle(Tokens* tokens, QObject* parent = nullptr);
    static FieldLineStyle* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QColor activePill() const { return color(Role::activePill, dark()); }
    QColor datePill() const { return color(Role::datePill, dark()); }
    QColor fieldPill() const { return color(Role::fieldPill, dark()); }
    QColor fieldText() const { return color(Role::fieldText, dark()); }
    QColor lineOutline() const { return color(Role::lineOutline, dark()); }
    QColor lineFill() const { return color(Role::lineFill, dark()); }
    QColor panelFill() const { return color(Role::panelFill, dark()); }
    QColor panelShadow() const { return color(Role::panelShadow, dark()); }
    QColor rowHighlight() const { return color(Role::rowHighlight, dark()); }

    static constexpr qreal pillInset() { return 6; }
    static constexpr qreal pillRadius() { return 5; }
    static constexpr qreal pillHeightExtra() { return 8; }
    static constexpr qreal chipSpacing() { return 14; }
    static constexpr qreal chipFontSize() { return 12; }
    static constexpr qreal chipMinHeight() { return 22; }
    static constexpr qreal chipInnerSpacing() { return 6; }
    static constexpr qreal chipDot() { return 8; }
    static constexpr qreal chipGlyph() { return 11; }
    static constexpr qreal chipGlyphSpacing() { return 4; }
    static constexpr qreal restLeading() { return 34; }
    static constexpr qreal restSpacing() { return 2; }
    static constexpr qreal noteFontSize() { return 12; }
    static constexpr qreal lineFontSize() { return 12; }
    static constexpr qreal lineHeight() { return 32; }
    static constexpr qreal lineRadius() { return 8; }
    static constexpr qreal linePadding() { return 6; }
    static constexpr qreal lineSpacing() { return 4; }
    static constexpr qreal editLeading() { return 28; }
    static constexpr qreal panelOffset() { return 4; }
    static constexpr qreal noteOffset() { return 18; }
    static constexpr qreal panelWidth() { return 320; }
    static constexpr qreal panelTitledWidth() { return 300; }
    static constexpr qreal panelPadding() { return 6; }
    static constexpr qreal panelRadius() { return 10; }
    static constexpr qreal panelShadowRadius() { return 16; }
    static constexpr qreal panelShadowOffsetY() { return 12; }
    static constexpr qreal headerFontSize() { return 12; }
    static constexpr qreal rowFontSize() { return 13; }
    static constexpr qreal rowPaddingH() { return 8; }
    static constexpr qreal rowPaddingV() { return 7; }
    static constexpr qreal rowSpacing() { return 12; }
    static constexpr qreal rowRadius() { return 6; }
    static constexpr qreal dividerPadding() { return 4; }
    static constexpr qreal calendarWidth() { return 330; }
    static constexpr qreal calendarPadding() { return 14; }
    static constexpr qreal calendarSpacing() { return 10; }
    static constexpr qreal previewHeight() { return 26; }
    static constexpr qreal previewFontSize() { return 12; }


Q_SIGNALS:
    void appearanceChanged();

private:
    bool dark() const;
    QPointer<Tokens> m_tokens;
};

}  // namespace qiro
