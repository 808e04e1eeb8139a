// The day grid's painting, in one pass: background, hours, events, blocks,
// the landing of a drag, the current time, the keyboard cursor and the
// removed-block strip. Sizes are fixed points (no text scale); colours are
// tokens.

#include "Qiro/Pages/DayGridCanvas.h"
#include "Qiro/Pages/DayGridView.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace qiro {

using namespace DayGridGeometry;
using T = Tokens::Theme;

namespace {

const CivilCalendar& systemCalendar() {
    static const CivilCalendar calendar(CivilCalendar::systemTimeZoneId());
    return calendar;
}

}  // namespace

// Texts are read in the store calendar, like the blocks they describe.
Instant DayGridView::dateAtMinute(std::int64_t minute) const {
    const CivilCalendar& cal = m_model ? m_model->store().calendar() : systemCalendar();
    return DayPlacement::instantOfMinute(minute, cal.startOfDay(m_day), cal);
}

QString DayGridView::timeText(std::int64_t minute) const {
    const CivilCalendar& cal = m_model ? m_model->store().calendar() : systemCalendar();
    return DueFormat::timeText(dateAtMinute(minute), cal);
}

QString DayGridView::hourText(std::int64_t minute) const {
    const CivilCalendar& cal = m_model ? m_model->store().calendar() : systemCalendar();
    return DueFormat::hourText(dateAtMinute(minute), cal);
}

QString DayGridView::spanText(std::int64_t start, std::int64_t end) const {
    return timeText(start) + QStringLiteral(" to ") + timeText(end) + QStringLiteral(" · ")
        + QString::number(end - start) + QStringLiteral(" min");
}

// The store clock's wall minute in the store calendar, whatever day is shown.
std::int64_t DayGridView::currentMinute() const {
    if (m_model) {
        const Store& store = m_model->store();
        const CivilDateTime wall = store.calendar().components(store.now());
        return std::int64_t(wall.hour) * 60 + wall.minute;
    }
    const QTime now = QTime::currentTime();
    return std::int64_t(now.hour()) * 60 + now.minute();
}

bool DayGridView::isDrawingNewBlock() const {
    return m_interaction && m_interaction->gesture == Gesture::draw;
}

void DayGridView::paint(QPainter* painter) {
    PainterDayGridCanvas canvas(*painter);
    draw(canvas);
}

void DayGridView::draw(DayGridCanvas& canvas) const {
    const double w = width();
    const auto colour = [this](T role) { return Tokens::theme(role, m_dark); };
    // 1. Background.
    canvas.fillRect(QRectF(0, 0, w, height()), colour(T::DeepBackground));
    // 2. Hours, 08:00 to 18:00.
    for (int i = 0; i <= 600; i += 60) {
        const double yy = i * 72.0 / 60.0 + topInset;
        canvas.line(QLineF(gutter, yy, w, yy), colour(T::Hairline), 1);
        canvas.text(QRectF(0, yy - 7, 40, 18), hourText(480 + i), 11, colour(T::SecondaryInk));
    }
    // 3. The current minute.
    const std::int64_t now = currentMinute();
    // 4. Events.
    for (const DayEvent& event : m_events) {
        const QRectF r = blockRect(event.span, w);
        canvas.fillRounded(r, colour(T::Surface));
        canvas.text(QRectF(r.left() + 40, r.top() + 8, r.width() - 122, 20), event.title, 14,
                    colour(event.span.end <= now ? T::FaintInk : T::SecondaryInk));
        canvas.text(QRectF(r.right() - 76, r.top() + 8, 71, 18), timeText(event.span.start), 12, colour(T::FaintInk));
    }
    // 5. Blocks; the preview (or the block being named) comes last.
    for (const DayBlock& block : shownBlocks())
        drawBlock(canvas, block, now);
    // 6. Landing of a drag.
    if (m_landing) {
        const QRectF r = blockRect(*m_landing, w);
        canvas.fillRounded(r, colour(T::SelectionTint));
        canvas.strokeOutline(r, colour(T::Accent), 1.4);
        canvas.text(QRectF(r.left() + 40, r.top() + 8, r.width() - 44, 20), spanText(m_landing->start, m_landing->end),
                    13, colour(T::Accent));
    }
    // 7. Current time.
    if (now >= 480 && now <= 1080) {
        const double yy = DayGridGeometry::y(now);
        canvas.line(QLineF(gutter, yy, w, yy), Tokens::withAlpha(colour(T::Ink), 0.7), 1);
        // The label may run a little past the gutter over the line's start:
        // "10:30 AM" is wider than the hour labels' column.
        canvas.fillRect(QRectF(0, yy - 8, 58, 16), colour(T::DeepBackground));
        canvas.text(QRectF(0, yy - 8, 58, 18), timeText(now), 11, colour(T::Ink));
    }
    // 8. Keyboard cursor, only while the grid has the keys and no input is open.
    if (m_keyboardCursor && !m_editor && hasKeyFocus()) {
        const DaySpan span{m_keyboardMinute, std::min<std::int64_t>(m_keyboardMinute + 15, 1080)};
        canvas.strokeOutline(blockRect(span, w), colour(T::Accent), 1.4);
    }
    // 9. Removed-block strip.
    if (m_removed) {
        const QRectF r = blockRect(m_removed->span, w);
        const QString label = m_removed->ghostText() ? *m_removed->ghostText() : QStringLiteral("Block");
        canvas.text(QRectF(r.left() + 40, r.top() + 4, r.width() - 110, 20), label + QStringLiteral(" removed"), 13,
                    colour(T::SecondaryInk));
        canvas.text(QRectF(r.right() - 42, r.top() + 4, 42, 20), QStringLiteral("Undo"), 13, colour(T::Ink));
    }
}

void DayGridView::drawBlock(DayGridCanvas& canvas, const DayBlock& b, std::int64_t now) const {
    const auto colour = [this](T role) { return Tokens::theme(role, m_dark); };
    const QRectF r = blockRect(b.span, width());
    const bool shortBlock = isShort(b.span);
    const bool past = b.span.end <= now;
    const bool isPreview = m_preview && m_preview->id == b.id;
    const bool isHovered = m_hovered && *m_hovered == b.id;
    const bool named = m_editingBlock && m_editingBlock->id == b.id;
    const bool highlighted = (named && m_editingTask) || (isPreview && !m_drawPlaceholder && isDrawingNewBlock());
    const double t = shortBlock ? r.top() : r.top() + 8;

    if (highlighted) {
        canvas.fillRounded(r, colour(T::SelectionTint));
        canvas.strokeOutline(r, colour(T::Accent), 1.4);
    }
    if (const std::optional<QString> label = b.ghostText()) {
        canvas.diagonalHatch(r, 8, Tokens::withAlpha(colour(T::SecondaryInk), past ? 0.1 : 0.2));
        if (isHovered || isPreview || named)
            canvas.strokeOutline(r, colour(T::SecondaryInk), 1);
        if (!named)
            canvas.text(QRectF(r.left() + 40, t, std::max(r.width() - 70, 0.0), 20), *label, shortBlock ? 12 : 14,
                        colour(past ? T::FaintInk : T::SecondaryInk));
        if (isHovered && !isPreview)
            canvas.text(QRectF(r.right() - 22, t - 2, 20, 20), QStringLiteral("×"), 15, colour(T::SecondaryInk));
    } else if (m_model) {
        const std::optional<TaskItem> task = m_model->store().task(*b.taskID());
        if (task) {
            canvas.fillRounded(r, colour(T::SelectionTint));
            if (isPreview)
                canvas.strokeOutline(r, colour(T::Accent), 1.4);
            else
                canvas.strokeOutline(r, Tokens::withAlpha(colour(T::Accent), 0.4), 1);
            const bool done = task->isCompleted() || m_model->isPendingCompletion(task->id());
            canvas.text(QRectF(r.left() + 40, t, std::max(r.width() - 58, 0.0), 20), task->content(),
                        shortBlock ? 12 : 14, colour(done ? T::SecondaryInk : T::Ink));
            if (!isPreview) {
                if (const std::optional<Project> project = m_model->store().project(task->projectID())) {
                    const double y0 = shortBlock ? r.center().y() - 3 : r.top() + 13;
                    canvas.fillEllipse(QRectF(r.right() - 18, y0, 6, 6), Tokens::forProject(project->color));
                }
            }
        }
    }
    // Resize readout.
    if (const std::optional<DayBlock> resizing = activeResizeBlock(); resizing && resizing->id == b.id) {
        const QColor readout = colour(b.kind.isGhost() ? T::SecondaryInk : T::Accent);
        const std::int64_t length = b.span.end - b.span.start;
        if (length <= 59) {
            canvas.text(QRectF(0, r.bottom() - 21, 48, 18), timeText(b.span.end), 11, readout);
        } else {
            const double x = std::max(r.left() + 8, r.right() - 202);
            canvas.text(QRectF(x, r.bottom() - 26, std::min(r.width() - 16, 194.0), 18),
                        spanText(b.span.start, b.span.end), 12, readout);
        }
    }
}

QImage DayGridView::still(AppModel* model, Instant day, const QList<DayBlock>& blocks, const QList<DayEvent>& events,
                          double width, double devicePixelRatio, bool dark) {
    DayGridView grid;
    grid.setSize(QSizeF(width, DayGridGeometry::height));
    grid.setDark(dark);
    grid.update(model, day, blocks, events);
    QImage image(QSizeF(width * devicePixelRatio, DayGridGeometry::height * devicePixelRatio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    PainterDayGridCanvas canvas(painter);
    grid.draw(canvas);
    return image;
}

}  // namespace qiro
