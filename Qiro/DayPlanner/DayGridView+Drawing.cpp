// What the day grid paints, gathered from the grid, the store and the model
// on the main thread, and the texts it shows.

#include "Qiro/Completion/Completion.h"
#include "Qiro/DayPlanner/DayGridCanvas.h"
#include "Qiro/DayPlanner/DayGridPicture.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/PageViews/PageViews.h"
#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Text.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace qiro {

using namespace DayGridGeometry;

namespace {

const CivilCalendar& systemCalendar() {
    static const CivilCalendar calendar(CivilCalendar::systemTimeZoneId());
    return calendar;
}

}  // namespace

// Texts are read in the store calendar, like the blocks they describe.
Instant DayGridView::dateAtMinute(std::int64_t minute) const {
    const CivilCalendar& cal = m_views ? m_views->store().calendar() : systemCalendar();
    return DayPlacement::instantOfMinute(minute, cal.startOfDay(m_day), cal);
}

QString DayGridView::timeText(std::int64_t minute) const {
    const CivilCalendar& cal = m_views ? m_views->store().calendar() : systemCalendar();
    return DueFormat::timeText(dateAtMinute(minute), cal);
}

QString DayGridView::hourText(std::int64_t minute) const {
    const CivilCalendar& cal = m_views ? m_views->store().calendar() : systemCalendar();
    return DueFormat::hourText(dateAtMinute(minute), cal);
}

QString DayGridView::spanText(std::int64_t start, std::int64_t end) const {
    return timeText(start) + QStringLiteral(" to ") + timeText(end) + QStringLiteral(" · ")
        + QString::number(end - start) + QStringLiteral(" min");
}

// The store clock's wall minute in the store calendar, whatever day is shown.
std::int64_t DayGridView::currentMinute() const {
    if (m_views) {
        const Store& store = m_views->store();
        const CivilDateTime wall = store.calendar().components(store.now());
        return std::int64_t(wall.hour) * 60 + wall.minute;
    }
    const QTime now = QTime::currentTime();
    return std::int64_t(now.hour()) * 60 + now.minute();
}

bool DayGridView::isDrawingNewBlock() const {
    return m_interaction && m_interaction->gesture == Gesture::draw;
}

// Everything one paint needs, read here on the main thread: the render
// thread paints only this value.
DayGridPicture DayGridView::picture() const {
    DayGridPicture out;
    out.width = width();
    out.height = height();
    out.dark = m_dark;
    for (int i = 0; i <= 600; i += 60)
        out.hourLabels.append(hourText(480 + i));
    out.now = currentMinute();
    out.nowText = timeText(out.now);
    const Lanes laid = lanes();
    out.events.reserve(m_events.size());
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        const DayEvent& event = m_events.at(i);
        out.events.append({event.span, event.title, timeText(event.span.start), laid.events.at(i)});
    }
    const std::optional<DayBlock> resizing = activeResizeBlock();
    const QList<DayBlock> shown = shownBlocks();
    out.blocks.reserve(shown.size());
    for (const DayBlock& b : shown) {
        DayGridPicture::Block block;
        block.span = b.span;
        block.lane = laid.of(b);
        // Names are drawn in a bounded part, however long they are.
        if (const std::optional<QString> label = b.ghostText())
            block.ghostLabel = text::shownPart(*label);
        block.preview = m_preview && m_preview->id == b.id;
        block.hovered = m_hovered && *m_hovered == b.id;
        block.named = m_editingBlock && m_editingBlock->id == b.id;
        block.highlighted = (block.named && m_editingTask) || (block.preview && !m_drawPlaceholder && isDrawingNewBlock());
        if (!block.ghostLabel && m_views) {
            if (const std::optional<TaskItem> task = m_views->store().task(*b.taskID())) {
                block.taskFound = true;
                block.title = text::shownPart(task->content());
                block.done = task->isCompleted() || m_views->completion().isPendingCompletion(task->id());
                if (const std::optional<Project> project = m_views->store().project(task->projectID()))
                    block.projectColor = Tokens::forProject(project->color);
            }
        }
        block.rangeText = timeText(b.span.start) + QStringLiteral(" \u2013 ") + timeText(b.span.end);
        block.rangeWidth = DayGridCanvas::textWidth(block.rangeText, DayGridPicture::kRangeSize);
        if (resizing && resizing->id == b.id)
            block.readout = b.span.end - b.span.start <= 59 ? timeText(b.span.end) : spanText(b.span.start, b.span.end);
        out.blocks.append(std::move(block));
    }
    if (m_landing) {
        out.landing = m_landing;
        out.landingText = spanText(m_landing->start, m_landing->end);
    }
    // Only while the grid has the keys and no input is open.
    if (m_keyboardCursor && !m_editor && hasKeyFocus())
        out.keyboardCursor = DaySpan{m_keyboardMinute, std::min<std::int64_t>(m_keyboardMinute + 15, 1080)};
    if (m_removed) {
        const QString label = m_removed->ghostText() ? text::shownPart(*m_removed->ghostText()) : QStringLiteral("Block");
        out.removed = DayGridPicture::Removed{m_removed->span, label + QStringLiteral(" removed")};
    }
    return out;
}

void DayGridView::updatePolish() {
    DayGridPicture gathered = picture();
    m_painted.store(std::move(gathered));
}

// On the render thread under the threaded render loop: the gathered value only.
void DayGridView::paint(QPainter* painter) {
    const DayGridPicture painted = m_painted.copy();
    PainterDayGridCanvas canvas(*painter);
    painted.draw(canvas);
}

void DayGridView::draw(DayGridCanvas& canvas) const {
    picture().draw(canvas);
}

QImage DayGridView::still(PageViews* views, Instant day, const QList<DayBlock>& blocks, const QList<DayEvent>& events,
                          double width, double devicePixelRatio, bool dark) {
    DayGridView grid;
    grid.setSize(QSizeF(width, DayGridGeometry::height));
    grid.setDark(dark);
    grid.update(views, day, blocks, events);
    QImage image(QSizeF(width * devicePixelRatio, DayGridGeometry::height * devicePixelRatio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    PainterDayGridCanvas canvas(painter);
    grid.picture().draw(canvas);
    return image;
}

}  // namespace qiro
