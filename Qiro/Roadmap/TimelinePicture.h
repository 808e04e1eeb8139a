#pragma once
// One paint of the roadmap's visible slice as plain values: the bars' rects,
// titles and tints, the bands' names and colours, the month labels already
// placed, every text already formatted. The timeline gathers it on the main
// thread (SimpleTimelineGrid::gather) and the scene graph's render thread
// draws it, so the drawing touches no store, model or item.
//
// `draw` is pure: any thread.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace qiro {

struct TimelinePicture {
    struct Bar {
        QRectF rect;
        QColor tint;
        QRectF label;  // null: no title drawn
        bool outside = false;
        QString title;
        bool kivWork = false;
        bool needsYou = false;
        bool dragged = false;
        QRectF was;  // the dragged bar's stored span
        QString range;
        QRectF rangeRect;
    };
    struct Band {
        QColor color;
        QString name;
        double top = 0;
        double end = 0;
        QString undatedText;  // empty: every task has a date
        QRectF undatedRect;
    };
    struct MonthLabel {
        QString text;
        QRectF rect;
    };

    QRectF visible;  // content coordinates of the slice
    bool dark = false;
    bool anchored = false;
    double maxX = 0;
    double maxY = 0;
    QList<double> monthLines;
    double todayX = 0;
    bool todayShown = false;
    QRectF todayRect;
    QList<Bar> bars;  // only those meeting the slice
    QString undoText;
    QRectF undoRect;  // null: no Undo line
    QList<Band> bands;
    QList<MonthLabel> monthLabels;
    QString emptyMessage;  // the message of a timeline with no bands
    QRectF emptyRect;

    // Paints the slice with the painter's origin at its top-left corner.
    void draw(QPainter& painter) const;

    // The timeline's fonts: the system font at a pixel size.
    static QFont font(double pixelSize, bool semibold = false);
};

}  // namespace qiro
