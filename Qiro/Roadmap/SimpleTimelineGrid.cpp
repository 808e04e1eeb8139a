#include "Qiro/Roadmap/SimpleTimelineGrid.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ModelLogging.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Roadmap/RoadmapAccessible.h"
#include "Qiro/Page/RoadmapScope.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <QRectF>

namespace qiro {

namespace G = TimelineGeometry;

namespace {

// The vertical scroll bar runs over the view's right edge (15 wide): header
// labels end before it.
constexpr double kScrollBarInset = 15;

QDate civilQDate(Instant day, const CivilCalendar& calendar) {
    const CivilDate d = calendar.date(day);
    return QDate(d.year, d.month, d.day);
}

}  // namespace

SimpleTimelineGrid::SimpleTimelineGrid(QQuickItem* parent) : QQuickPaintedItem(parent) {
    installRoadmapAccessibility();
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(true);
    setOpaquePainting(true);
    // The same feel as a board column's autoscroll.
    m_autoscroll.setTimerType(Qt::PreciseTimer);
    m_autoscroll.setInterval(BoardSizes::kAutoscrollInterval);
    connect(&m_autoscroll, &QTimer::timeout, this, [this] { autoscrollPass(); });
}

SimpleTimelineGrid::~SimpleTimelineGrid() = default;

PageViews* SimpleTimelineGrid::views() const { return m_views; }

void SimpleTimelineGrid::setViews(PageViews* views) {
    if (!assignInput(*this, m_views, views, &SimpleTimelineGrid::viewsChanged,
                     [this](PageViews* old) { followViews(old); }))
        return;
    // The first bands wait for the turn to end: a page opened and switched to
    // the roadmap in one go would otherwise fix the anchor on the tasks the
    // page showed before it became a roadmap.
    if (views)
        reloadLater();
    else
        reload();
}

void SimpleTimelineGrid::followViews(PageViews* old) {
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        disconnect(&old->page(), nullptr, this, nullptr);
        disconnect(&old->store(), nullptr, this, nullptr);
        disconnect(old->undoToasts().undoManager(), nullptr, this, nullptr);
        disconnect(&old->requests(), nullptr, this, nullptr);
        disconnect(&old->completion(), nullptr, this, nullptr);
    }
    PageViews* views = m_views;
    if (views) {
        const auto later = [this] { reloadLater(); };
        connect(&views->store(), &Store::snapshotChanged, this, later);
        connect(&views->page(), &Page::viewOptionsChanged, this, later);
        connect(&views->completion(), &Completion::pendingCompletionsChanged, this, later);
        // The page's tasks and the today line follow the clock.
        connect(&views->projector(), &PageProjector::clockMinuteChanged, this, later);
        connect(&views->rows(), &RowInputs::rowRevisionChanged, this, [this] { repaint(); });
        connect(&views->requests(), &ViewRequests::taskRevealChanged, this, [this] { revealIfNew(); });
        // The Undo line lives while its step is the newest one.
        connect(views->undoToasts().undoManager(), &UndoManager::stacksChanged, this, [this] {
            if (m_trace && !showsUndo()) {
                m_trace.reset();
                Q_EMIT traceChanged();
                relayout();
            }
        });
    }
}

void SimpleTimelineGrid::reloadLater() {
    if (m_reloadPosted)
        return;
    m_reloadPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPosted = false;
        // Hidden, the work waits until the roadmap shows again.
        if (!isVisible()) {
            m_reloadWaiting = true;
            return;
        }
        reload();
    });
}

void SimpleTimelineGrid::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_repaintWaiting) {
        m_repaintWaiting = false;
        repaint();
    }
    if (change == ItemVisibleHasChanged && value.boolValue && m_reloadWaiting) {
        m_reloadWaiting = false;
        reloadLater();
    }
}

QString SimpleTimelineGrid::projectID() const {
    return m_projectID ? idText(*m_projectID) : QString();
}

void SimpleTimelineGrid::setProjectID(const QString& id) {
    const QUuid parsed = QUuid::fromString(id);
    const std::optional<QUuid> next = parsed.isNull() ? std::nullopt : std::optional<QUuid>(parsed);
    if (next == m_projectID)
        return;
    m_projectID = next;
    Q_EMIT projectIDChanged();
    if (m_views)
        reloadLater();
}

void SimpleTimelineGrid::setFlickable(QQuickItem* flickable) {
    const bool changed = assignInput(*this, m_flickable, flickable, &SimpleTimelineGrid::flickableChanged,
                                     [this, flickable](QQuickItem* old) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
        if (!flickable)
            return;
        // Repaint the pinned gutter and header whenever the content scrolls.
        connect(flickable, SIGNAL(contentXChanged()), this, SLOT(repaint()));
        connect(flickable, SIGNAL(contentYChanged()), this, SLOT(repaint()));
        connect(flickable, &QQuickItem::widthChanged, this, [this] { repaint(); });
        connect(flickable, &QQuickItem::heightChanged, this, [this] { repaint(); });
    });
    if (!changed)
        return;
    if (flickable && m_anchored && !m_scrolledOnce) {
        m_scrolledOnce = true;
        scrollTo(QPointF(G::firstScrollX(m_anchor, m_views->store().now(), m_views->store().calendar()), 0));
    }
    revealIfNew();
}

void SimpleTimelineGrid::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    repaint();
}

bool SimpleTimelineGrid::showsUndo() const {
    return m_trace && m_views && m_views->undoToasts().undoManager()->topUndoStep() == m_trace->step;
}

std::optional<QUuid> SimpleTimelineGrid::undoTask() const {
    return showsUndo() ? std::optional<QUuid>(m_trace->taskID) : std::nullopt;
}

void SimpleTimelineGrid::reload() {
    if (!m_views) {
        m_groups.clear();
        m_placed.clear();
        m_pass = {};
        m_links.clear();
        repaint();
        return;
    }
    const Store& store = m_views->store();
    const QList<TaskItem> tasks = RoadmapScope::tasks(m_views->projector());
    m_groups = RoadmapGroup::groups(tasks, RoadmapScope::projects(m_views->page(), store, tasks, m_projectID),
                                    store.calendar(), true, true);
    if (!m_anchored) {
        m_anchor = G::anchorFor(m_groups, store.now(), store.calendar());
        m_anchored = true;
    }
    m_placed = G::place(m_groups, m_anchor, store.calendar());
    relayout();
    // The first scroll is held inside the frame, so it follows the layout.
    if (m_flickable && !m_scrolledOnce) {
        m_scrolledOnce = true;
        scrollTo(QPointF(G::firstScrollX(m_anchor, store.now(), store.calendar()), 0));
    }
    revealIfNew();
}

void SimpleTimelineGrid::relayout() {
    if (m_views)
        setFrame(G::frameSize(m_groups, m_anchor, m_views->store().now(), m_views->store().calendar(), showsUndo()));
    repaint();
}

void SimpleTimelineGrid::setFrame(QSizeF frame) {
    if (frame == m_frame)
        return;
    m_frame = frame;
    Q_EMIT frameSizeChanged();
}

void SimpleTimelineGrid::revealIfNew() {
    if (!m_views || !m_flickable || !m_anchored)
        return;
    const std::optional<TaskReveal>& reveal = m_views->requests().taskReveal();
    if (!reveal || (m_revealed && *m_revealed == reveal->request))
        return;
    m_revealed = reveal->request;
    if (const std::optional<QPointF> offset =
            G::revealOffset(m_groups, m_anchor, m_views->store().calendar(), reveal->id))
        scrollTo(*offset);
}

void SimpleTimelineGrid::scrollTo(QPointF position) {
    if (!m_flickable)
        return;
    // Held inside what the content allows.
    const double maxX = std::max(0.0, m_frame.width() - m_flickable->width());
    const double maxY = std::max(0.0, m_frame.height() + 80 - m_flickable->height());
    m_flickable->setProperty("contentX", std::clamp(position.x(), 0.0, maxX));
    m_flickable->setProperty("contentY", std::clamp(position.y(), 0.0, maxY));
}

QPointF SimpleTimelineGrid::scrollPosition() const {
    if (!m_flickable)
        return {};
    return {m_flickable->property("contentX").toDouble(), m_flickable->property("contentY").toDouble()};
}

QRectF SimpleTimelineGrid::visibleArea() const {
    return QRectF(scrollPosition(), size());
}

QPointF SimpleTimelineGrid::contentPoint(QPointF local) const {
    return local + scrollPosition();
}

double SimpleTimelineGrid::xForDay(const QDateTime& day) const {
    if (!m_views)
        return 0;
    return G::x(m_anchor, Instant::fromDateTime(day), m_views->store().calendar());
}

QList<SimpleTimelineGrid::BarAccessible> SimpleTimelineGrid::barAccessibles() const {
    QList<BarAccessible> out;
    if (!m_views)
        return out;
    const QRectF V = visibleArea();
    for (const TimelineBar& bar : m_pass.bars) {
        if (!bar.rect.intersects(V))
            continue;
        const QString first = dayText(bar.span.start);
        const QString last = dayText(bar.span.end);
        out.append({text::shownPart(bar.task.content()) + QStringLiteral(", ") + (first == last ? first : first + QStringLiteral(" to ") + last),
                    bar.rect.translated(-V.topLeft())});
    }
    return out;
}

QRectF SimpleTimelineGrid::barRect(const QString& taskID) const {
    const QUuid id = QUuid::fromString(taskID);
    for (const TimelineBar& bar : m_pass.bars) {
        if (bar.task.id() == id)
            return bar.rect;
    }
    return {};
}

bool SimpleTimelineGrid::kivWork(const TaskItem& task) const {
    return m_views && PageViewRules::isKivWork(task, m_views->rows().agentTaskIDs(),
                                               m_views->completion().pendingCompletions(),
                                               m_views->rows().ownerTaskIDs());
}

QString SimpleTimelineGrid::dayText(Instant day) const {
    return QLocale().toString(civilQDate(day, m_views->store().calendar()), QStringLiteral("MMM d"));
}

// MARK: Drawing

TimelinePicture SimpleTimelineGrid::gather(const QRectF& V) {
    TimelinePicture out;
    out.visible = V;
    out.dark = m_dark;
    out.anchored = m_anchored;
    if (!m_views || !m_anchored)
        return out;
    const Store& store = m_views->store();
    const CivilCalendar& calendar = store.calendar();
    const Instant today = calendar.startOfDay(store.now());
    const double top = V.top();
    out.maxX = std::max(m_frame.width(), V.right());
    out.maxY = std::max(m_frame.height(), V.bottom());
    const QFontMetricsF rowMetrics(TimelinePicture::font(14));
    const QFontMetricsF smallMetrics(TimelinePicture::font(12));

    // Month lines.
    const CivilDate anchorDate = calendar.date(m_anchor);
    const Instant firstMonth = calendar.startOfDay(CivilDate{anchorDate.year, anchorDate.month, 1});
    const auto monthAfter = [&](Instant month) {
        return calendar.adding(CalendarUnit::Month, 1, month).value_or(calendar.addingDays(month, 31));
    };
    for (Instant m = firstMonth; G::x(m_anchor, m, calendar) < out.maxX; m = monthAfter(m)) {
        const double mx = G::x(m_anchor, m, calendar);
        if (mx >= V.left() + G::kGutter)
            out.monthLines.append(mx);
    }
    // Today line.
    const double t = G::x(m_anchor, today, calendar) + 6;
    out.todayX = t;

    // Bands and bars.
    G::PassInput input;
    input.groups = &m_groups;
    input.anchor = m_anchor;
    input.calendar = &calendar;
    input.undoTask = undoTask();
    input.drag = m_drag ? &*m_drag : nullptr;
    input.placed = m_placed.size() == m_groups.size() ? &m_placed : nullptr;
    input.visible = V;
    input.rightInset = kScrollBarInset;
    input.titleWidth = [&](const QString& title) { return rowMetrics.horizontalAdvance(title); };
    input.kivWork = [&](const TaskItem& task) { return kivWork(task); };
    m_pass = G::layout(input);
    m_links.clear();
    m_cut.clear();

    for (const TimelineBar& bar : std::as_const(m_pass.bars)) {
        if (bar.rect.bottom() < V.top() || bar.rect.top() > V.bottom())
            continue;
        TimelinePicture::Bar drawn;
        drawn.rect = bar.rect;
        drawn.tint = Tokens::roadmapTint(bar.task.priority(), m_dark);
        drawn.label = bar.label;
        drawn.outside = bar.outside;
        // Cut here, on the main thread, to the room the label has.
        drawn.title = rowMetrics.elidedText(text::shownPart(bar.task.content()), Qt::ElideRight, bar.label.width());
        if (drawn.title == QString(QChar(0x2026)))  // an ellipsis alone says nothing
            drawn.title.clear();
        if (!bar.label.isNull() && drawn.title.size() < text::shownPart(bar.task.content()).size())
            m_cut.append({bar.hit, text::shownPart(bar.task.content())});
        drawn.kivWork = bar.kivWork;
        drawn.needsYou = bar.kivWork && m_views->rows().taskNeedsYou(bar.task);
        if (bar.dragged && m_drag) {
            drawn.dragged = true;
            drawn.was = QRectF(G::x(m_anchor, m_drag->span.start, calendar), bar.rect.top(),
                               G::kDayWidth * double(m_drag->span.days(calendar)), G::kBarHeight);
            drawn.range = dayText(bar.span.start) + QStringLiteral(" to ") + dayText(bar.span.end);
            const double rx = std::max(bar.rect.right(), bar.label.isNull() ? 0 : bar.label.right()) + 8;
            drawn.rangeRect = QRectF(rx, bar.rect.top() + 4, 230, 20);
        }
        out.bars.append(std::move(drawn));
    }
    if (!m_pass.undoRect.isNull() && m_trace) {
        out.undoRect = m_pass.undoRect;
        out.undoText = m_trace->message + QStringLiteral("  Undo");
    }
    for (const TimelineBand& band : std::as_const(m_pass.bands)) {
        TimelinePicture::Band drawn{Tokens::forProject(band.project.color), band.project.name, band.top, band.end, {}, {}};
        if (band.undated >= 1) {
            drawn.undatedRect = QRectF(V.left() + G::bandNameX(), band.top + 29, G::kGutter - 6 - G::bandNameX(), 22);
            drawn.undatedText = QString::number(band.undated) + QStringLiteral(" with no date");
            m_links.append({band.project.id, drawn.undatedRect});
        }
        out.bands.append(std::move(drawn));
    }

    // Header: month names, kept clear of the today label.
    out.todayShown = t >= V.left() + G::kGutter && t <= V.right();
    out.todayRect = QRectF(t - 44, top + 7, 42, 20);
    for (const TimelineMonthLabel& month :
         G::monthLabels(m_anchor, calendar, V, m_frame.width(), out.todayShown ? out.todayRect : QRectF(),
                        kScrollBarInset, [&](const QString& label) { return smallMetrics.horizontalAdvance(label); }))
        out.monthLabels.append({month.text, month.rect});

    if (m_groups.isEmpty()) {
        out.emptyMessage = QStringLiteral("Add a date to a task to see your plan here.");
        double mx = V.left() + 214;
        const double width = rowMetrics.horizontalAdvance(out.emptyMessage);
        if (out.todayShown && t > mx - 16 && t < mx + width + 16)
            mx = t + 16;
        out.emptyRect = QRectF(mx, 70, 460, 30);
    }
    return out;
}

void SimpleTimelineGrid::paintSlice(QPainter* painter, const QRectF& visible) {
    gather(visible).draw(*painter);
}

void SimpleTimelineGrid::updatePolish() {
    TimelinePicture gathered = gather(visibleArea());
    m_painted.store(std::move(gathered));
    findCutHovered();
}

void SimpleTimelineGrid::findCutHovered() {
    std::optional<CutTitle> found;
    if (m_hover && !m_drag) {
        const QPointF p = contentPoint(*m_hover);
        for (const CutTitle& cut : std::as_const(m_cut)) {
            if (cut.area.contains(p) && p.x() >= visibleArea().left() + G::kGutter) {
                found = CutTitle{cut.area.translated(-scrollPosition()), cut.title};
                break;
            }
        }
    }
    if (found == m_cutHovered)
        return;
    m_cutHovered = std::move(found);
    Q_EMIT cutTitleChanged();
}

// On the render thread under the threaded render loop: the gathered value only.
void SimpleTimelineGrid::paint(QPainter* painter) {
    const TimelinePicture painted = m_painted.copy();
    painted.draw(*painter);
}

void SimpleTimelineGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void SimpleTimelineGrid::repaint() {
    // Hidden, nothing is gathered or painted until the roadmap shows again.
    if (!isVisible()) {
        m_repaintWaiting = true;
        return;
    }
    polish();
    update();
}

// MARK: Editing

void SimpleTimelineGrid::press(QPointF p, int clickCount) {
    forceActiveFocus(Qt::MouseFocusReason);
    if (!m_views)
        return;
    const QRectF V = visibleArea();
    if (p.x() < V.left() + G::kGutter) {
        for (const auto& [projectID, rect] : std::as_const(m_links)) {
            if (rect.contains(p)) {
                m_views->store().updateProject(projectID, [](Project& project) { project.layout = ProjectLayout::list; });
                m_views->page().setDestination(Destination::project(projectID));
                break;
            }
        }
        return;
    }
    if (!m_pass.undoRect.isNull() && m_pass.undoRect.contains(p) && showsUndo()) {
        m_views->undoToasts().undo();
        return;
    }
    const auto hit = std::find_if(m_pass.bars.cbegin(), m_pass.bars.cend(),
                                  [&](const TimelineBar& bar) { return bar.hit.contains(p); });
    if (hit == m_pass.bars.cend())
        return;
    const std::optional<RoadmapSpan> span = RoadmapSpan::forTask(hit->task, m_views->store().calendar());
    if (!span)
        return;
    m_views->selection().setSelectedTask(hit->task.id());
    if (m_views->rows().rowState(hit->task) &&
        QRectF(hit->rect.left(), hit->rect.top(), G::kMarkArea, G::kBarHeight).contains(p)) {
        m_views->sidePane().openTaskInPane(hit->task.id());
        return;
    }
    if (clickCount == 2) {
        m_views->sidePane().setOpenTask(hit->task.id());
        return;
    }
    m_drag = TimelineDrag{hit->task, *span, p, G::edgeAt(hit->rect, p.x()), *span};
    Q_EMIT dragChanged();
    repaint();
}

void SimpleTimelineGrid::dragTo(QPointF p) {
    if (!m_drag || !m_views)
        return;
    m_drag->proposal = G::proposal(m_drag->span, m_drag->edge, p.x() - m_drag->point.x(), m_views->store().calendar());
    repaint();
}

void SimpleTimelineGrid::release() {
    stopAutoscroll();
    if (!m_drag)
        return;
    const TimelineDrag drag = *m_drag;
    m_drag.reset();
    Q_EMIT dragChanged();
    if (!m_views || drag.proposal == drag.span) {
        repaint();
        return;
    }
    Store& store = m_views->store();
    const bool moved = m_views->undoToasts().undoableEdit(QStringLiteral("Change dates"), std::nullopt, [&] {
        return store.setSpan(drag.task.id(), drag.proposal, !drag.edge.has_value());
    });
    if (moved) {
        m_trace = Trace{drag.task.id(), QStringLiteral("Moved from ") + dayText(drag.span.end),
                        m_views->undoToasts().undoManager()->topUndoStep()};
        Q_EMIT traceChanged();
    } else {
        // The platform has no beep; the bar goes back to its stored place.
        qCDebug(lcModel) << "roadmap: the store refused the dates";
    }
    reload();
}

bool SimpleTimelineGrid::key(int key) {
    if (key == Qt::Key_Escape) {
        if (!m_drag)
            return false;
        m_drag.reset();
        stopAutoscroll();
        Q_EMIT dragChanged();
        repaint();
        return true;
    }
    QList<QUuid> order;
    for (const RoadmapGroup& group : std::as_const(m_groups)) {
        for (const TaskItem& task : group.tasks)
            order.append(task.id());
    }
    const std::optional<QUuid> selected = m_views ? m_views->selection().selectedTask() : std::nullopt;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_views || !selected || !order.contains(*selected))
            return false;
        m_views->sidePane().openTaskInPane(*selected);
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    if (order.isEmpty())
        return true;
    const bool down = key == Qt::Key_Down;
    const qsizetype at = selected ? order.indexOf(*selected) : -1;
    qsizetype target = 0;
    if (at < 0)
        target = down ? 0 : order.size() - 1;
    else
        target = std::clamp<qsizetype>(at + (down ? 1 : -1), 0, order.size() - 1);
    const QUuid id = order.at(target);
    if (m_views)
        m_views->selection().setSelectedTask(id);
    const QRectF rect = barRect(idText(id));
    if (!rect.isNull() && m_flickable) {
        // Scrolls the bar, grown by 8 sideways and 34 up and down, into view.
        const QRectF want = rect.adjusted(-8, -34, 8, 34);
        QPointF at = scrollPosition();
        const QRectF V = visibleArea();
        if (want.left() < V.left() + G::kGutter)
            at.setX(want.left() - G::kGutter);
        else if (want.right() > V.right())
            at.setX(want.right() - V.width());
        if (want.top() < V.top() + G::kHeaderBand)
            at.setY(want.top() - G::kHeaderBand);
        else if (want.bottom() > V.bottom())
            at.setY(want.bottom() - V.height());
        scrollTo(at);
    }
    repaint();
    return true;
}

void SimpleTimelineGrid::mousePressEvent(QMouseEvent* event) {
    press(contentPoint(event->position()), 1);
    // Hold the pointer while a bar is dragged so the Flickable never takes it.
    setKeepMouseGrab(m_drag.has_value());
    event->setAccepted(m_drag.has_value() || true);
}

void SimpleTimelineGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    m_drag.reset();
    stopAutoscroll();
    press(contentPoint(event->position()), 2);
    event->accept();
}

void SimpleTimelineGrid::mouseMoveEvent(QMouseEvent* event) {
    dragPointerAt(event->position());
    event->accept();
}

void SimpleTimelineGrid::dragPointerAt(QPointF pointer) {
    m_pointer = pointer;
    dragTo(contentPoint(pointer));
    if (!m_drag || autoscrollSpeed() == 0) {
        stopAutoscroll();
        return;
    }
    if (!m_autoscroll.isActive())
        m_autoscroll.start();
}

double SimpleTimelineGrid::autoscrollSpeed() const {
    // The gutter stays pinned over the left of the view: the timeline's visible
    // stretch starts at its edge.
    const double start = G::kGutter;
    const double length = width() - G::kGutter;
    if (!m_flickable || length <= 2 * BoardSizes::kAutoscrollZone)
        return 0;
    return BoardRules::autoscrollSpeed(m_pointer.x(), start, length, BoardSizes::kAutoscrollZone,
                                       BoardSizes::kAutoscrollStep);
}

bool SimpleTimelineGrid::autoscrollPass() {
    if (!m_drag || !m_flickable) {
        stopAutoscroll();
        return false;
    }
    const QPointF before = scrollPosition();
    scrollTo(before + QPointF(autoscrollSpeed(), 0));
    if (scrollPosition() == before) {
        stopAutoscroll();
        return false;
    }
    dragTo(contentPoint(m_pointer));
    return true;
}

void SimpleTimelineGrid::stopAutoscroll() {
    if (!m_autoscroll.isActive())
        return;
    m_autoscroll.stop();
}

void SimpleTimelineGrid::mouseReleaseEvent(QMouseEvent* event) {
    release();
    setKeepMouseGrab(false);
    event->accept();
}

void SimpleTimelineGrid::hoverLeaveEvent(QHoverEvent* event) {
    m_hover.reset();
    findCutHovered();
    QQuickPaintedItem::hoverLeaveEvent(event);
}

void SimpleTimelineGrid::hoverMoveEvent(QHoverEvent* event) {
    m_hover = event->position();
    findCutHovered();
    // The left-right resize cursor over the two 7-point edge rectangles of each bar.
    const QPointF p = contentPoint(event->position());
    const bool onEdge = std::any_of(m_pass.bars.cbegin(), m_pass.bars.cend(), [&](const TimelineBar& bar) {
        const QRectF& r = bar.rect;
        return QRectF(r.left() - 2, r.top(), 7, r.height()).contains(p) ||
               QRectF(r.right() - 4, r.top(), 7, r.height()).contains(p);
    });
    if (onEdge)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void SimpleTimelineGrid::keyPressEvent(QKeyEvent* event) {
    if (!key(event->key()))
        QQuickPaintedItem::keyPressEvent(event);
}

}  // namespace qiro
