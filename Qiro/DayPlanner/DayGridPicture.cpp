// The day grid's painting, in one pass: background, hours, events, blocks,
// the landing of a drag, the current time, the keyboard cursor and the
// removed-block strip. Sizes are fixed points (no text scale); colours are
// tokens.

#include "Qiro/DayPlanner/DayGridPicture.h"

#include "Qiro/DayPlanner/DayGridGeometry.h"
#include "QiroDesign/Tokens.h"

#include <algorithm>

namespace qiro {

using namespace DayGridGeometry;
using T = Tokens::Theme;

namespace {

// Below this width an event's lane has no room for the title beside its time.
constexpr double kNarrowEvent = 200;
// A block at least this tall has room for its time range under its title.
constexpr double kRangeHeight = 50;

// The time range under a block's title, where it fits whole; a block being
// resized shows its readout instead.
void drawRange(const DayGridPicture::Block& b, DayGridCanvas& canvas, const QRectF& r, double top, const QColor& ink) {
    if (isShort(b.span) || b.readout || r.height() < kRangeHeight || b.rangeWidth > r.width() - 58)
        return;
    canvas.text(QRectF(r.left() + 40, top + 20, r.width() - 58, 18), b.rangeText, DayGridPicture::kRangeSize, ink);
}

void drawBlock(const DayGridPicture& picture, DayGridCanvas& canvas, const DayGridPicture::Block& b) {
    const auto colour = [&](T role) { return Tokens::theme(role, picture.dark); };
    const QRectF r = blockRect(b.span, picture.width, b.lane);
    const bool shortBlock = isShort(b.span);
    const bool past = b.span.end <= picture.now;
    const double t = shortBlock ? r.top() : r.top() + 8;

    if (b.highlighted) {
        canvas.fillRounded(r, colour(T::SelectionTint));
        canvas.strokeOutline(r, colour(T::Accent), 1.4);
    }
    if (b.ghostLabel) {
        canvas.diagonalHatch(r, 8, Tokens::withAlpha(colour(T::SecondaryInk), past ? 0.1 : 0.2));
        if (b.hovered || b.preview || b.named)
            canvas.strokeOutline(r, colour(T::SecondaryInk), 1);
        if (!b.named) {
            canvas.text(QRectF(r.left() + 40, t, std::max(r.width() - 70, 0.0), 20), *b.ghostLabel,
                        shortBlock ? 12 : 14, colour(past ? T::FaintInk : T::SecondaryInk));
            drawRange(b, canvas, r, t, colour(past ? T::FaintInk : T::SecondaryInk));
        }
        if (b.hovered && !b.preview)
            canvas.text(QRectF(r.right() - 22, t - 2, 20, 20), QStringLiteral("×"), 15, colour(T::SecondaryInk));
    } else if (b.taskFound) {
        canvas.fillRounded(r, colour(T::SelectionTint));
        if (b.preview)
            canvas.strokeOutline(r, colour(T::Accent), 1.4);
        else
            canvas.strokeOutline(r, Tokens::withAlpha(colour(T::Accent), 0.4), 1);
        canvas.text(QRectF(r.left() + 40, t, std::max(r.width() - 58, 0.0), 20), b.title, shortBlock ? 12 : 14,
                    colour(b.done ? T::SecondaryInk : T::Ink));
        drawRange(b, canvas, r, t, colour(T::SecondaryInk));
        if (!b.preview && b.projectColor) {
            const double y0 = shortBlock ? r.center().y() - 3 : r.top() + 13;
            canvas.fillEllipse(QRectF(r.right() - 18, y0, 6, 6), *b.projectColor);
        }
    }
    if (b.readout) {
        const QColor readout = colour(b.ghostLabel ? T::SecondaryInk : T::Accent);
        if (b.span.end - b.span.start <= 59) {
            canvas.text(QRectF(0, r.bottom() - 21, 48, 18), *b.readout, 11, readout);
        } else {
            const double x = std::max(r.left() + 8, r.right() - 202);
            canvas.text(QRectF(x, r.bottom() - 26, std::min(r.width() - 16, 194.0), 18), *b.readout, 12, readout);
        }
    }
}

}  // namespace

void DayGridPicture::draw(DayGridCanvas& canvas) const {
    const double w = width;
    const auto colour = [this](T role) { return Tokens::theme(role, dark); };
    // 1. Background.
    canvas.fillRect(QRectF(0, 0, w, height), colour(T::DeepBackground));
    // 2. Hours, 08:00 to 18:00. An hour label the current time's label
    // would overlap is left out: the current time names the moment there.
    const bool nowShown = now >= 480 && now <= 1080;
    const double nowY = nowShown ? DayGridGeometry::y(now) : 0;
    for (qsizetype hour = 0; hour < hourLabels.size(); ++hour) {
        const double yy = double(hour) * 72.0 + topInset;
        canvas.line(QLineF(gutter, yy, w, yy), colour(T::Hairline), 1);
        // The hour label spans yy - 7 to yy + 11, the current time's nowY - 8 to nowY + 10.
        if (nowShown && nowY - yy > -18 && nowY - yy < 19)
            continue;
        canvas.text(QRectF(0, yy - 7, 40, 18), hourLabels.at(hour), 11, colour(T::SecondaryInk));
    }
    // 3. Events.
    for (const Event& event : events) {
        const QRectF r = blockRect(event.span, w, event.lane);
        canvas.fillRounded(r, colour(T::Surface));
        const QColor titleInk = colour(event.span.end <= now ? T::FaintInk : T::SecondaryInk);
        if (r.width() >= kNarrowEvent) {
            canvas.text(QRectF(r.left() + 40, r.top() + 8, r.width() - 122, 20), event.title, 14, titleInk);
            canvas.text(QRectF(r.right() - 76, r.top() + 8, 71, 18), event.startText, 12, colour(T::FaintInk));
        } else {
            // A lane too narrow for the title beside the time: the title
            // from the lane's edge, the time under it where there is room.
            const double inner = std::max(r.width() - 16, 0.0);
            canvas.text(QRectF(r.left() + 8, r.top() + 8, inner, 20), event.title, 14, titleInk);
            if (r.height() >= 46)
                canvas.text(QRectF(r.left() + 8, r.top() + 26, inner, 18), event.startText, 12, colour(T::FaintInk));
        }
    }
    // 4. Blocks; the preview (or the block being named) comes last.
    for (const Block& block : blocks)
        drawBlock(*this, canvas, block);
    // 5. Landing of a drag.
    if (landing) {
        const QRectF r = blockRect(*landing, w);
        canvas.fillRounded(r, colour(T::SelectionTint));
        canvas.strokeOutline(r, colour(T::Accent), 1.4);
        canvas.text(QRectF(r.left() + 40, r.top() + 8, r.width() - 44, 20), landingText, 13, colour(T::Accent));
    }
    // 6. Current time.
    if (nowShown) {
        const double yy = nowY;
        canvas.line(QLineF(gutter, yy, w, yy), Tokens::withAlpha(colour(T::Ink), 0.7), 1);
        // The label may run a little past the gutter over the line's start:
        // "10:30 AM" is wider than the hour labels' column.
        canvas.fillRect(QRectF(0, yy - 8, 58, 16), colour(T::DeepBackground));
        canvas.text(QRectF(0, yy - 8, 58, 18), nowText, 11, colour(T::Ink));
    }
    // 7. Keyboard cursor.
    if (keyboardCursor)
        canvas.strokeOutline(blockRect(*keyboardCursor, w), colour(T::Accent), 1.4);
    // 8. Removed-block strip.
    if (removed) {
        const QRectF r = blockRect(removed->span, w);
        canvas.text(QRectF(r.left() + 40, r.top() + 4, r.width() - 110, 20), removed->label, 13,
                    colour(T::SecondaryInk));
        canvas.text(QRectF(r.right() - 42, r.top() + 4, 42, 20), QStringLiteral("Undo"), 13, colour(T::Ink));
    }
}

}  // namespace qiro
