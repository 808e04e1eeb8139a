#pragma once
// The metrics of the day page, its To place list and the day canvas, in
// device-independent pixels, so their views carry no size of their own. QML
// reads them through the singleton `DayPlanStyle`; colours are the tokens'.

#include "Tokens.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class DayPlanStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal inset MEMBER m_inset CONSTANT)                   // left and right inset of every row
    Q_PROPERTY(qreal headerTop MEMBER m_headerTop CONSTANT)           // above the page header and the list header
    Q_PROPERTY(qreal canvasHeight MEMBER m_canvasHeight CONSTANT)     // the hour grid, 08:00 to 18:00
    Q_PROPERTY(qreal canvasBottom MEMBER m_canvasBottom CONSTANT)     // below the canvas
    Q_PROPERTY(qreal lineFont MEMBER m_lineFont CONSTANT)             // calendar line, navigation row, counter
    Q_PROPERTY(qreal lineInsetV MEMBER m_lineInsetV CONSTANT)         // above and below the calendar line
    Q_PROPERTY(qreal rowGap MEMBER m_rowGap CONSTANT)                 // between navigation items; below rows
    Q_PROPERTY(qreal listTitleFont MEMBER m_listTitleFont CONSTANT)   // "To place" / "No date"
    Q_PROPERTY(qreal listHeaderBottom MEMBER m_listHeaderBottom CONSTANT)
    Q_PROPERTY(qreal listPadV MEMBER m_listPadV CONSTANT)             // above and below the list's rows
    Q_PROPERTY(qreal sectionFont MEMBER m_sectionFont CONSTANT)       // OVERDUE, DUE TODAY, ...
    Q_PROPERTY(qreal sectionTracking MEMBER m_sectionTracking CONSTANT)
    Q_PROPERTY(qreal sectionTop MEMBER m_sectionTop CONSTANT)         // above a section's first row
    Q_PROPERTY(qreal rowSpacing MEMBER m_rowSpacing CONSTANT)         // after each task row
    Q_PROPERTY(qreal sectionBottom MEMBER m_sectionBottom CONSTANT)   // after a section
    Q_PROPERTY(qreal bodyFont MEMBER m_bodyFont CONSTANT)             // "Nothing to place.", calendar rows, footer
    Q_PROPERTY(qreal calendarRowPad MEMBER m_calendarRowPad CONSTANT)
    Q_PROPERTY(qreal footerPadV MEMBER m_footerPadV CONSTANT)
    Q_PROPERTY(qreal counterHeight MEMBER m_counterHeight CONSTANT)
    Q_PROPERTY(qreal toggleSize MEMBER m_toggleSize CONSTANT)         // the plan toggle's frame
    Q_PROPERTY(qreal toggleGlyph MEMBER m_toggleGlyph CONSTANT)
    Q_PROPERTY(qreal toggleRadius MEMBER m_toggleRadius CONSTANT)
    Q_PROPERTY(int toggleDuration MEMBER m_toggleDuration CONSTANT)   // ms, curve (0.2, 0, 0, 1)
    Q_PROPERTY(int lipDuration MEMBER m_lipDuration CONSTANT)         // ms, the resize lip's fade
    Q_PROPERTY(qreal lipRadius MEMBER m_lipRadius CONSTANT)
    Q_PROPERTY(qreal lipOpacity MEMBER m_lipOpacity CONSTANT)
    Q_PROPERTY(qreal checkboxCompact MEMBER m_checkboxCompact CONSTANT)  // scale on a 15-minute block
    Q_PROPERTY(qreal navGlyph MEMBER m_navGlyph CONSTANT)
    Q_PROPERTY(qreal inputHeight MEMBER m_inputHeight CONSTANT)

public:
    using QObject::QObject;

private:
    qreal m_inset = 28;
    qreal m_headerTop = Tokens::toolbarHeight();  // the page title sits where it does on a list page
    qreal m_canvasHeight = 736;
    qreal m_canvasBottom = 80;
    qreal m_lineFont = 12;
    qreal m_lineInsetV = 4;
    qreal m_rowGap = 12;
    qreal m_listTitleFont = 15;
    qreal m_listHeaderBottom = 16;
    qreal m_listPadV = 20;
    qreal m_sectionFont = 11;
    qreal m_sectionTracking = 0.66;
    qreal m_sectionTop = 6;
    qreal m_rowSpacing = 6;
    qreal m_sectionBottom = 18;
    qreal m_bodyFont = 13;
    qreal m_calendarRowPad = 6;
    qreal m_footerPadV = 14;
    qreal m_counterHeight = 28;
    qreal m_toggleSize = 28;
    qreal m_toggleGlyph = 15;
    qreal m_toggleRadius = 6;
    int m_toggleDuration = 240;
    int m_lipDuration = 200;
    qreal m_lipRadius = 6;
    qreal m_lipOpacity = 0.22;
    qreal m_checkboxCompact = 0.75;
    qreal m_navGlyph = 12;
    qreal m_inputHeight = 24;
};

}  // namespace qiro
