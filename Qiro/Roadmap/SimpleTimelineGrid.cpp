#include "Qiro/Roadmap/SimpleTimelineGrid.h"

#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/ModelLogging.h"
#include "Qiro/Roadmap/RoadmapScope.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroDesign/Tokens.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace qiro {

namespace G = TimelineGeometry;

namespace {

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QFont systemFont(double size, bool semibold = false) {
    QFont font;
    font.setPixelSize(int(size));
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

// The vertical scroll bar runs over the view's right edge (15 wide): header
// labels end before it.
constexpr double kScrollBarInset = 15;

QDate civilQDate(Instant day, const CivilCalendar& calendar) {
    const CivilDate d = calendar.date(day);
    return QDate(d.year, d.month, d.day);
}

}  // namespace

SimpleTimelineGrid::SimpleTimelineGrid(QQuickItem* parent) : QQuickPaintedItem(parent) {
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

void SimpleTimelineGrid::setModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(&m_model->store(), nullptr, this, nullptr);
        disconnect(m_model->undoManager(), nullptr, this, nullptr);
    }
    m_model = model;
    if (model) {
        const auto later = [this] { reloadLater(); };
        connect(&model->store(), &Store::snapshotChanged, this, later);
        connect(model, &AppModel::viewOptionsChanged, this, later);
        connect(model, &AppModel::pendingCompletionsChanged, this, later);
        connect(model, &AppModel::rowRevisionChanged, this, [this] { update(); });
        connect(model, &AppModel::taskRevealChanged, this, [this] { revealIfNew(); });
        // The Undo line lives while its step is the newest one.
        connect(model->undoManager(), &UndoManager::stacksChanged, this, [this] {
            if (m_trace && !showsUndo()) {
                m_trace.reset();
                Q_EMIT traceChanged();
                relayout();
            }
        });
    }
    Q_EMIT modelChanged();
    // The first bands wait for the turn to end: a page opened and switched to
    // the roadmap in one go would otherwise fix the anchor on the tasks the
    // page showed before it became a roadmap.
    if (model)
        reloadLater();
    else
        reload();
}

void SimpleTimelineGrid::reloadLater() {
    if (m_reloadPosted)
        return;
    m_reloadPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPosted = false;
        reload();
    });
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
    if (m_model)
        reloadLater();
}

void SimpleTimelineGrid::setFlickable(QQuickItem* flickable) {
    if (m_flickable == flickable)
        return;
    if (m_flickable)
        disconnect(m_flickable, nullptr, this, nullptr);
    m_flickable = flickable;
    if (flickable) {
        // Repaint the pinned gutter and header whenever the content scrolls.
        connect(flickable, SIGNAL(contentXChanged()), this, SLOT(update()));
        connect(flickable, SIGNAL(contentYChanged()), this, SLOT(update()));
        connect(flickable, &QQuickItem::widthChanged, this, [this] { update(); });
        connect(flickable, &QQuickItem::heightChanged, this, [this] { update(); });
    }
    Q_EMIT flickableChanged();
    if (flickable && m_anchored && !m_scrolledOnce) {
        m_scrolledOnce = true;
        scrollTo(QPointF(G::firstScrollX(m_anchor, m_model->store().now(), m_model->store().calendar()), 0));
    }
    revealIfNew();
}

void SimpleTimelineGrid::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

bool SimpleTimelineGrid::showsUndo() const {
    return m_trace && m_model && m_model->undoManager()->topUndoStep() == m_trace->step;
}

std::optional<QUuid> SimpleTimelineGrid::undoTask() const {
    return showsUndo() ? std::optional<QUuid>(m_trace->taskID) : std::nullopt;
}

void SimpleTimelineGrid::reload() {
    if (!m_model) {
        m_groups.clear();
        m_placed.clear();
        m_pass = {};
        m_links.clear();
        update();
        return;
    }
    const Store& store = m_model->store();
    const QList<TaskItem> tasks = RoadmapScope::tasks(*m_model);
    m_groups = RoadmapGroup::groups(tasks, RoadmapScope::projects(*m_model, tasks, m_projectID), store.calendar(),
                                    true, true);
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
    if (m_model)
        setFrame(G::frameSize(m_groups, m_anchor, m_model->store().now(), m_model->store().calendar(), showsUndo()));
    update();
}

void SimpleTimelineGrid::setFrame(QSizeF frame) {
    if (frame == m_frame)
        return;
    m_frame = frame;
    Q_EMIT frameSizeChanged();
}

void SimpleTimelineGrid::revealIfNew() {
    if (!m_model || !m_flickable || !m_anchored)
        return;
    const std::optional<TaskReveal>& reveal = m_model->taskReveal();
    if (!reveal || (m_revealed && *m_revealed == reveal->request))
        return;
    m_revealed = reveal->request;
    if (const std::optional<QPointF> offset =
            G::revealOffset(m_groups, m_anchor, m_model->store().calendar(), reveal->id))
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
    if (!m_model)
        return 0;
    return G::x(m_anchor, Instant::fromDateTime(day), m_model->store().calendar());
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
    return m_model && PageViewRules::isKivWork(task, m_model->agentTaskIDs(), m_model->pendingCompletions(),
                                               m_model->ownerTaskIDs());
}

QString SimpleTimelineGrid::dayText(Instant day) const {
    return QLocale().toString(civilQDate(day, m_model->store().calendar()), QStringLiteral("MMM d"));
}

// MARK: Drawing

void SimpleTimelineGrid::paint(QPainter* painter) {
    paintSlice(painter, visibleArea());
}

void SimpleTimelineGrid::paintSlice(QPainter* painter, const QRectF& V) {
    if (!m_model)
        return;
    using T = Tokens::Theme;
    const auto colour = [&](T role) { return Tokens::theme(role, m_dark); };
    const Store& store = m_model->store();
    const CivilCalendar& calendar = store.calendar();
    const Instant now = store.now();
    const Instant today = calendar.startOfDay(now);
    const double top = V.top();
    const double maxX = std::max(m_frame.width(), V.right());
    const double maxY = std::max(m_frame.height(), V.bottom());

    painter->save();
    painter->translate(-V.topLeft());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(V, colour(T::DeepBackground));
    if (!m_anchored) {
        // Until the first bands are in: no empty message for a moment.
        painter->restore();
        return;
    }

    const QFont row = systemFont(14);
    const QFont rowBold = systemFont(14, true);
    const QFont small = systemFont(12);
    const QFont smallBold = systemFont(12, true);
    const QFont tiny = systemFont(11);
    const QFontMetricsF rowMetrics(row);
    const QFontMetricsF smallMetrics(small);
    const auto line = [&](QPointF a, QPointF b, const QColor& c, bool dashed) {
        QPen pen(c, 1);
        pen.setCapStyle(Qt::FlatCap);
        if (dashed)
            pen.setDashPattern({3, 3});
        painter->setPen(pen);
        painter->drawLine(a, b);
    };
    const auto text = [&](const QString& s, const QColor& c, const QRectF& r, const QFont& f) {
        painter->setFont(f);
        painter->setPen(c);
        const QString shown = QFontMetricsF(f).elidedText(s, Qt::ElideRight, r.width());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    };

    // Month lines.
    const CivilDate anchorDate = calendar.date(m_anchor);
    const Instant firstMonth = calendar.startOfDay(CivilDate{anchorDate.year, anchorDate.month, 1});
    const auto monthAfter = [&](Instant month) {
        return calendar.adding(CalendarUnit::Month, 1, month).value_or(calendar.addingDays(month, 31));
    };
    for (Instant m = firstMonth; G::x(m_anchor, m, calendar) < maxX; m = monthAfter(m)) {
        const double mx = G::x(m_anchor, m, calendar);
        if (mx >= V.left() + G::kGutter)
            line({mx, top + 32}, {mx, maxY}, colour(T::Hairline), false);
    }
    // Today line.
    const double t = G::x(m_anchor, today, calendar) + 6;
    line({t, top + 32}, {t, maxY}, colour(T::Ink), false);

    // Bands and bars.
    G::PassInput input;
    input.groups = &m_groups;
    input.anchor = m_anchor;
    input.calendar = &calendar;
    input.undoTask = undoTask();
    input.drag = m_drag ? &*m_drag : nullptr;
    input.placed = m_placed.size() == m_groups.size() ? &m_placed : nullptr;
    input.visible = V;
    input.titleWidth = [&](const QString& title) { return rowMetrics.horizontalAdvance(title); };
    input.kivWork = [&](const TaskItem& task) { return kivWork(task); };
    m_pass = G::layout(input);
    m_links.clear();

    for (const TimelineBar& bar : std::as_const(m_pass.bars)) {
        if (bar.rect.bottom() < V.top() || bar.rect.top() > V.bottom())
            continue;
        painter->setPen(Qt::NoPen);
        painter->setBrush(Tokens::roadmapTint(bar.task.priority(), m_dark));
        painter->drawRoundedRect(bar.rect, 6, 6);
        if (!bar.label.isNull()) {
            if (bar.outside)
                painter->fillRect(bar.label, colour(T::DeepBackground));
            text(bar.task.content(), colour(T::Ink), bar.label, row);
        }
        if (bar.kivWork) {
            // The assistant's mark: a head with two antennae and eyes.
            const QRectF R(bar.rect.left() + 2, bar.rect.top() + 6, 12, 12);
            const double u = R.width() / 17;
            const double v = R.height() / 17;
            const bool needsYou = m_model->taskNeedsYou(bar.task);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(colour(T::Accent), 1));
            painter->drawRoundedRect(R, 6 * u, 6 * v);
            const QPointF l0(R.center().x() - 3 * u, R.top()), l1(R.center().x() - 4.5 * u, R.top() - 2.7 * v);
            const QPointF r0(R.center().x() + 3 * u, R.top()), r1(R.center().x() + 4.5 * u, R.top() - 2.7 * v);
            painter->drawLine(l0, l1);
            painter->drawLine(r0, r1);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour(T::Accent));
            painter->drawEllipse(l1, 0.6, 0.6);
            painter->drawEllipse(r1, 0.6, 0.6);
            if (needsYou)
                painter->drawEllipse(QRectF(R.right() - 1, R.top() - 3, 4, 4));
            painter->setBrush(colour(T::Ink));
            const double leftEye = needsYou ? 4 : 3;
            painter->drawRoundedRect(QRectF(R.left() + 5 * u, R.top() + (10 - leftEye) * v, 2 * u, leftEye * v), u, u);
            painter->drawRoundedRect(QRectF(R.left() + 10 * u, R.top() + 7 * v, 2 * u, 3 * v), u, u);
        }
        if (bar.dragged && m_drag) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(colour(T::Accent), 1));
            painter->drawRect(bar.rect);
            const QRectF was(G::x(m_anchor, m_drag->span.start, calendar), bar.rect.top(),
                             G::kDayWidth * double(m_drag->span.days(calendar)), G::kBarHeight);
            QPen dashed(colour(T::SecondaryInk), 1);
            dashed.setDashPattern({3, 3});
            painter->setPen(dashed);
            painter->drawRect(was);
            const QString range = dayText(bar.span.start) + QStringLiteral(" to ") + dayText(bar.span.end);
            const double rx = std::max(bar.rect.right(), bar.label.isNull() ? 0 : bar.label.right()) + 8;
            text(range, colour(T::Accent), QRectF(rx, bar.rect.top() + 4, 230, 20), small);
        }
    }
    if (!m_pass.undoRect.isNull() && m_trace)
        text(m_trace->message + QStringLiteral("  Undo"), colour(T::Accent), m_pass.undoRect, tiny);
    for (const TimelineBand& band : std::as_const(m_pass.bands))
        line({0, band.separator()}, {maxX, band.separator()}, colour(T::Hairline), false);

    // Gutter, pinned to the visible area.
    painter->fillRect(QRectF(V.left(), top, G::kGutter, V.height()), colour(T::DeepBackground));
    for (const TimelineBand& band : std::as_const(m_pass.bands)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Tokens::forProject(band.project.color));
        painter->drawEllipse(QRectF(V.left() + 28, band.top + 7, 8, 8));
        text(band.project.name, colour(T::Ink), QRectF(V.left() + 46, band.top + 3, 138, 24), rowBold);
        if (band.undated >= 1) {
            const QRectF link(V.left() + 46, band.top + 29, 138, 22);
            text(QString::number(band.undated) + QStringLiteral(" with no date"), colour(T::SecondaryInk), link, small);
            m_links.append({band.project.id, link});
        }
        // The grid's separator, continued through the gutter.
        line({V.left(), band.separator()}, {V.left() + G::kGutter, band.separator()}, colour(T::Hairline), false);
    }

    // Header, pinned to the visible top.
    painter->fillRect(QRectF(V.left(), top, V.width(), G::kHeaderBand), colour(T::DeepBackground));
    const bool todayShown = t >= V.left() + G::kGutter && t <= V.right();
    const QRectF todayRect(t - 44, top + 7, 42, 20);
    const QList<TimelineMonthLabel> months =
        G::monthLabels(m_anchor, calendar, V, m_frame.width(), todayShown ? todayRect : QRectF(), kScrollBarInset,
                       [&](const QString& label) { return smallMetrics.horizontalAdvance(label); });
    for (const TimelineMonthLabel& month : months)
        text(month.text, colour(T::SecondaryInk), month.rect, small);
    if (todayShown)
        text(QStringLiteral("Today"), colour(T::Ink), todayRect, smallBold);
    line({V.left(), top + 35}, {V.right(), top + 35}, colour(T::Hairline), false);

    // The empty message.
    if (m_groups.isEmpty()) {
        const QString message = QStringLiteral("Add a date to a task to see your plan here.");
        double mx = V.left() + 214;
        const double width = rowMetrics.horizontalAdvance(message);
        if (todayShown && t > mx - 16 && t < mx + width + 16)
            mx = t + 16;
        text(message, colour(T::SecondaryInk), QRectF(mx, 70, 460, 30), row);
    }
    painter->restore();
}

// MARK: Editing

void SimpleTimelineGrid::press(QPointF p, int clickCount) {
    forceActiveFocus(Qt::MouseFocusReason);
    if (!m_model)
        return;
    const QRectF V = visibleArea();
    if (p.x() < V.left() + G::kGutter) {
        for (const auto& [projectID, rect] : std::as_const(m_links)) {
            if (rect.contains(p)) {
                m_model->store().updateProject(projectID, [](Project& project) { project.layout = ProjectLayout::list; });
                m_model->setDestination(Destination::project(projectID));
                break;
            }
        }
        return;
    }
    if (!m_pass.undoRect.isNull() && m_pass.undoRect.contains(p) && showsUndo()) {
        m_model->undo();
        return;
    }
    const auto hit = std::find_if(m_pass.bars.cbegin(), m_pass.bars.cend(),
                                  [&](const TimelineBar& bar) { return bar.hit.contains(p); });
    if (hit == m_pass.bars.cend())
        return;
    const std::optional<RoadmapSpan> span = RoadmapSpan::forTask(hit->task, m_model->store().calendar());
    if (!span)
        return;
    m_model->setSelectedTask(hit->task.id());
    if (m_model->rowState(hit->task) &&
        QRectF(hit->rect.left(), hit->rect.top(), G::kMarkArea, G::kBarHeight).contains(p)) {
        m_model->openTaskInPane(hit->task.id());
        return;
    }
    if (clickCount == 2) {
        m_model->setOpenTask(hit->task.id());
        return;
    }
    m_drag = TimelineDrag{hit->task, *span, p, G::edgeAt(hit->rect, p.x()), *span};
    Q_EMIT dragChanged();
    update();
}

void SimpleTimelineGrid::dragTo(QPointF p) {
    if (!m_drag || !m_model)
        return;
    m_drag->proposal = G::proposal(m_drag->span, m_drag->edge, p.x() - m_drag->point.x(), m_model->store().calendar());
    update();
}

void SimpleTimelineGrid::release() {
    stopAutoscroll();
    if (!m_drag)
        return;
    const TimelineDrag drag = *m_drag;
    m_drag.reset();
    Q_EMIT dragChanged();
    if (!m_model || drag.proposal == drag.span) {
        update();
        return;
    }
    Store& store = m_model->store();
    const bool moved = m_model->undoableEdit(QStringLiteral("Change dates"), std::nullopt, [&] {
        return store.setSpan(drag.task.id(), drag.proposal, !drag.edge.has_value());
    });
    if (moved) {
        m_trace = Trace{drag.task.id(), QStringLiteral("Moved from ") + dayText(drag.span.end),
                        m_model->undoManager()->topUndoStep()};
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
        update();
        return true;
    }
    QList<QUuid> order;
    for (const RoadmapGroup& group : std::as_const(m_groups)) {
        for (const TaskItem& task : group.tasks)
            order.append(task.id());
    }
    const std::optional<QUuid> selected = m_model ? m_model->selectedTask() : std::nullopt;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_model || !selected || !order.contains(*selected))
            return false;
        m_model->openTaskInPane(*selected);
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
    if (m_model)
        m_model->setSelectedTask(id);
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
    update();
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
    if (!m_autoscroll.isActive()) {
        m_autoscroll.start();
        Q_EMIT autoscrollingChanged();
    }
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
    Q_EMIT autoscrollingChanged();
}

void SimpleTimelineGrid::mouseReleaseEvent(QMouseEvent* event) {
    release();
    setKeepMouseGrab(false);
    event->accept();
}

void SimpleTimelineGrid::hoverMoveEvent(QHoverEvent* event) {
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
