#pragma once
// One paint of the day grid as plain values: every text already formatted,
// every task already looked up, every colour's appearance chosen. The grid
// gathers it on the main thread (DayGridView::picture) and the scene graph's
// render thread draws it (QQuickPaintedItem::paint runs there under the
// threaded render loop), so the drawing touches no store, model or item.
//
// `draw` is pure: any thread, any number at once.

#include "Qiro/DayPlanner/DayGridCanvas.h"
#include "Qiro/DayPlanner/DayGridLanes.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qiro {

struct DayGridPicture {
    static constexpr double kRangeSize = 12;  // a block's time range under its title
    struct Event {
        DaySpan span;
        QString title;
        QString startText;
        DayGridLane lane;
    };
    struct Block {
        DaySpan span;
        DayGridLane lane;
        std::optional<QString> ghostLabel;  // a placeholder's label; none for a task block
        bool taskFound = false;             // a task block whose task is in the store
        QString title;
        bool done = false;
        std::optional<QColor> projectColor;
        bool preview = false;
        bool hovered = false;
        bool named = false;        // the block the inline input names
        bool highlighted = false;  // tinted as a task being made
        std::optional<QString> readout;  // the resize readout
        QString rangeText;               // "9:00 AM – 10:15 AM"
        double rangeWidth = 0;           // its width at the range's size
    };
    struct Removed {
        DaySpan span;
        QString label;
    };

    double width = 0;
    double height = 0;
    bool dark = false;
    QStringList hourLabels;  // 08:00 to 18:00, one an hour
    std::int64_t now = 0;    // the store clock's wall minute
    QString nowText;
    QList<Event> events;
    QList<Block> blocks;  // in drawing order; the preview comes last
    std::optional<DaySpan> landing;
    QString landingText;
    std::optional<DaySpan> keyboardCursor;
    std::optional<Removed> removed;

    void draw(DayGridCanvas& canvas) const;
};

}  // namespace qiro
