#include "Qiro/Rows/RowSurface.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Rows/RowDragImage.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickWindow>
#include <QSet>
#include <QStyleHints>

#include <memory>
#include <utility>

namespace qiro {

namespace {

// Process-wide drag state: main thread only, so no locks.
struct ReorderState {
    bool active = false;
    qreal startX = 0;
    QSet<RowSurface*> live;  // surfaces in a window; removed before they go
    RowSurface::DragLauncher launcher;
};

ReorderState& reorder() {
    static ReorderState state;
    return state;
}

void runQDrag(RowSurface& source, QMimeData* data, const QImage& image, QPoint hotSpot) {
    auto* drag = new QDrag(&source);
    drag->setMimeData(data);
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(hotSpot);
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

}  // namespace

RowKey rowKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
        return RowKey::returnKey;
    case Qt::Key_Enter:
        return RowKey::enter;
    case Qt::Key_Space:
        return RowKey::space;
    case Qt::Key_Escape:
        return RowKey::escape;
    case Qt::Key_F10:
        return (event.modifiers() & Qt::ShiftModifier) ? RowKey::shiftF10 : RowKey::other;
    case Qt::Key_Menu:
        return RowKey::menuKey;
    default:
        return RowKey::other;
    }
}

RowSurface::RowSurface(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    setFlag(ItemIsFocusScope, false);
    m_boxKeys = new RowBoxKeys(this);
    placeBoxKeys();
}

RowSurface::~RowSurface() {
    reorder().live.remove(this);
}

QQuickItem* RowSurface::boxKeysItem() const {
    return m_boxKeys;
}

void RowSurface::setResponses(RowResponses* responses) {
    assignInput(*this, m_responses, responses, &RowSurface::responsesChanged, [this](RowResponses* old) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
        if (m_responses)
            connect(m_responses, &RowResponses::factsChanged, this, &RowSurface::placeBoxKeys);
        placeBoxKeys();
    });
}

RowFacts RowSurface::facts() const {
    return m_responses ? m_responses->facts() : RowFacts{};
}

void RowSurface::placeBoxKeys() {
    const QRectF box = RowGesture::boxRect(facts());
    m_boxKeys->setPosition(box.topLeft());
    m_boxKeys->setSize(box.size());
}

bool RowSurface::reorderActive() {
    return reorder().active;
}

qreal RowSurface::dragStartX() {
    return reorder().startX;
}

void RowSurface::setDragLauncher(DragLauncher launcher) {
    reorder().launcher = std::move(launcher);
}

void RowSurface::run(const QList<RowEvent>& events, QPointF point, Qt::KeyboardModifiers modifiers, bool fromKey,
                     QEvent* event) {
    RowResponses* r = m_responses;
    for (RowEvent e : events) {
        if (e == RowEvent::passOn) {
            if (event)
                event->ignore();
            continue;
        }
        if (event)
            event->accept();
        if (!r)
            continue;
        switch (e) {
        case RowEvent::boxDown:
            Q_EMIT r->boxDown();
            break;
        case RowEvent::boxUp:
            Q_EMIT r->boxUp();
            break;
        case RowEvent::boxCancel:
            Q_EMIT r->boxCancel();
            break;
        case RowEvent::escape:
            Q_EMIT r->escape();
            break;
        case RowEvent::click:
            if (r->hasModifiedClick)
                Q_EMIT r->modifiedClick(int(modifiers));
            break;
        case RowEvent::startDrag:
            startDrag(point);
            break;
        case RowEvent::showMenu:
            if (fromKey)
                showMenu(40, height() / 2);
            else
                showMenu(point.x(), point.y());
            break;
        case RowEvent::open:
            Q_EMIT r->open();
            break;
        case RowEvent::boxActivate:
            Q_EMIT r->boxActivate();
            break;
        case RowEvent::passOn:
            break;
        }
    }
}

void RowSurface::mousePressEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    event->accept();
    m_tipHeld = true;
    updateToolTip(point);
    // Secondary clicks open the menu; Ctrl+click keeps its selection meaning.
    if (event->button() == Qt::RightButton) {
        showMenu(point.x(), point.y());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    run(m_gesture.press(facts(), point), point, event->modifiers(), false, nullptr);
    // A flicking list must not take a box press or a drag.
    setKeepMouseGrab(m_gesture.tracking() == RowGesture::Tracking::box);
}

void RowSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    event->accept();
    run(m_gesture.move(facts(), point), point, event->modifiers(), false, nullptr);
}

void RowSurface::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setKeepMouseGrab(false);
    run(m_gesture.release(facts(), point, QRectF(0, 0, width(), height())), point, event->modifiers(), false,
        nullptr);
}

void RowSurface::mouseUngrabEvent() {
    // Another item took the mouse (a flick began): the press is over.
    if (m_gesture.tracking() == RowGesture::Tracking::row)
        m_gesture.release(facts(), QPointF(-1, -1), QRectF());
    else
        cancelPress();
}

void RowSurface::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (m_responses)
        Q_EMIT m_responses->hover(hovered);
}

void RowSurface::hoverEnterEvent(QHoverEvent* event) {
    setHovered(true);
    updateToolTip(event->position());
}

void RowSurface::hoverMoveEvent(QHoverEvent* event) {
    // After forgetHover, the pointer moving over the row hovers it again.
    setHovered(true);
    updateToolTip(event->position());
}

void RowSurface::hoverLeaveEvent(QHoverEvent*) {
    setHovered(false);
    m_tipHeld = false;
    if (!m_toolTip.isEmpty()) {
        m_toolTip.clear();
        Q_EMIT toolTipTextChanged();
    }
}

void RowSurface::forgetHover() {
    setHovered(false);
    if (!m_toolTip.isEmpty()) {
        m_toolTip.clear();
        Q_EMIT toolTipTextChanged();
    }
}

void RowSurface::updateToolTip(QPointF point) {
    QString text;
    if (m_responses && !m_tipHeld) {
        std::optional<QString> projectTip;
        if (!m_responses->projectTip.isEmpty())
            projectTip = m_responses->projectTip;
        std::optional<qreal> labelWidth;
        if (!m_responses->trailingLabel.isEmpty()) {
            QFont font = QGuiApplication::font();
            font.setPixelSize(12);
            labelWidth = QFontMetricsF(font).horizontalAdvance(m_responses->trailingLabel);
        }
        text = RowGesture::toolTip(facts(), point, width(), m_responses->boxTip, projectTip, labelWidth);
    }
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    m_toolTipPoint = point;
    Q_EMIT toolTipTextChanged();
}

void RowSurface::keyPressEvent(QKeyEvent* event) {
    run(RowGesture::rowKeyDown(facts(), rowKeyOf(*event), event->isAutoRepeat()), {}, event->modifiers(), true,
        event);
}

void RowSurface::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        // Auto-repeat sends release/press pairs; only the last release counts.
        event->setAccepted(rowKeyOf(*event) == RowKey::space && facts().rowKeysEnabled);
        return;
    }
    run(RowGesture::rowKeyUp(facts(), rowKeyOf(*event)), {}, event->modifiers(), true, event);
}

void RowSurface::handleBoxKey(QKeyEvent* event, bool down) {
    if (!m_responses) {
        event->ignore();
        return;
    }
    const RowKey key = rowKeyOf(*event);
    if (event->isAutoRepeat() && !down) {
        event->setAccepted(key == RowKey::space && facts().boxKeysEnabled);
        return;
    }
    run(down ? RowGesture::boxKeyDown(facts(), key, event->isAutoRepeat()) : RowGesture::boxKeyUp(facts(), key), {},
        event->modifiers(), true, event);
}

static bool keyReachable(const QQuickItem& item) {
    const QQuickWindow* window = item.window();
    if (!window || !window->contentItem())
        return true;
    const QQuickItem* content = window->contentItem();
    const qreal left = item.mapRectToItem(content, QRectF(0, 0, item.width(), item.height())).left();
    return RowGesture::keyReachable(content->width(), left);
}

static bool passOnTab(QQuickItem& item, QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) || keyReachable(item))
        return false;
    // Tab skips rows laid out right of the window's content: on to the next
    // item of the chain that is not such a row (at most once round the chain).
    const bool forward = reason == Qt::TabFocusReason;
    QQuickItem* next = &item;
    for (int guard = 0; guard < 10000; ++guard) {
        next = next->nextItemInFocusChain(forward);
        if (!next || next == &item)
            return false;
        const bool rowPart = qobject_cast<RowSurface*>(next) || qobject_cast<RowBoxKeys*>(next);
        if (!rowPart || keyReachable(*next)) {
            // After this focus change has finished.
            QMetaObject::invokeMethod(
                next, [target = QPointer<QQuickItem>(next), reason] {
                    if (target)
                        target->forceActiveFocus(reason);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

void RowSurface::focusInEvent(QFocusEvent* event) {
    QQuickItem::focusInEvent(event);
    if (passOnTab(*this, event)) {
        m_passedOn = true;
        return;
    }
    noteFocusReason(event->reason());
    if (m_responses)
        Q_EMIT m_responses->rowFocus(true);
}

void RowSurface::noteFocusReason(Qt::FocusReason reason) {
    if (m_focusReason == reason)
        return;
    m_focusReason = reason;
    Q_EMIT focusReasonChanged();
}

void RowSurface::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    // A focus passed on by Tab was never reported as gained.
    if (std::exchange(m_passedOn, false))
        return;
    if (m_responses)
        Q_EMIT m_responses->rowFocus(false);
}

void RowSurface::reportBoxFocus(bool focused) {
    if (!m_responses)
        return;
    Q_EMIT m_responses->boxFocus(focused);
    if (!focused)
        Q_EMIT m_responses->boxCancel();
}

void RowSurface::showMenu(qreal x, qreal y) {
    if (m_responses)
        Q_EMIT m_responses->menuRequested(x, y);
}

void RowSurface::cancelPress() {
    setKeepMouseGrab(false);
    run(m_gesture.cancelPress(), {}, {}, false, nullptr);
}

void RowSurface::focusRow() {
    if (window())
        forceActiveFocus(Qt::OtherFocusReason);
}

QImage RowSurface::rowSnapshotImage() const {
    const QSize size = boundingRect().size().toSize();
    QQuickWindow* win = window();
    if (!win || size.isEmpty()) {
        QImage blank(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }
    const QImage whole = win->grabWindow();
    const qreal ratio = whole.devicePixelRatio();
    const QRectF scene = mapRectToScene(boundingRect());
    QImage cropped = whole.copy(QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect());
    cropped.setDevicePixelRatio(ratio);
    return cropped;
}

void RowSurface::startDrag(QPointF point) {
    RowResponses* r = m_responses;
    if (!r)
        return;
    setKeepMouseGrab(true);
    QImage image;
    QPoint hotSpot;
    if (r->dragStyle == RowDragStyle::reorder) {
        image = rowSnapshotImage();
        hotSpot = point.toPoint();
    } else {
        std::optional<BoardDragLift> lift;
        if (r->hasLift)
            lift = BoardDragLift{r->liftNote.isEmpty() ? std::nullopt : std::optional(r->liftNote),
                                 r->liftDate.isEmpty() ? std::nullopt : std::optional(r->liftDate), std::nullopt};
        const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        image = liftCardImage(r->title, r->done, lift, r->dark, scale);
        hotSpot = QPoint(30, 20);
    }
    auto* data = new QMimeData;
    data->setText(r->taskID);
    if (r->dragStyle == RowDragStyle::reorder) {
        reorder().startX = mapToScene(m_gesture.downAt()).x();
        reorder().active = true;
        for (RowSurface* surface : std::as_const(reorder().live))
            surface->setDropTarget(true);
    }
    QPointer<RowSurface> self(this);
    Q_EMIT r->dragStarted();
    if (reorder().launcher)
        reorder().launcher(*this, data, image, hotSpot);
    else
        runQDrag(*this, data, image, hotSpot);
    // The session ended, whatever its outcome.
    if (self)
        self->m_gesture.dragEnded();
    if (reorder().active) {
        reorder().active = false;
        for (RowSurface* surface : std::as_const(reorder().live))
            surface->setDropTarget(false);
    }
    if (self) {
        self->setKeepMouseGrab(false);
        if (self->m_responses)
            Q_EMIT self->m_responses->dragEnded();
    }
}

void RowSurface::setDropTarget(bool on) {
    setFlag(ItemAcceptsDrops, on && m_responses && m_responses->dragStyle == RowDragStyle::reorder);
    if (!on)
        setTargeted(false);
}

void RowSurface::setTargeted(bool targeted) {
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    if (m_responses)
        Q_EMIT m_responses->targeted(targeted);
}

void RowSurface::answerDrag(QDropEvent* event) {
    bool takes = reorder().active && m_responses && m_responses->dragStyle == RowDragStyle::reorder;
    if (takes && RowGesture::dropStep(mapToScene(event->position()).x() - reorder().startX) == 0) {
        const QList<QUuid> ids = RowGesture::dropIDs(event->mimeData() ? event->mimeData()->text() : QString());
        if (const std::optional<QList<QUuid>> peers = m_responses->callPeers())
            takes = RowGesture::plainDropMoves(QUuid::fromString(m_responses->taskID), ids, *peers);
    }
    setTargeted(takes);
    if (takes) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RowSurface::dragEnterEvent(QDragEnterEvent* event) {
    answerDrag(event);
}

void RowSurface::dragMoveEvent(QDragMoveEvent* event) {
    answerDrag(event);
}

void RowSurface::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void RowSurface::dropEvent(QDropEvent* event) {
    if (!m_responses) {
        event->ignore();
        return;
    }
    setTargeted(false);
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    QStringList ids;
    for (const QUuid& id : RowGesture::dropIDs(text))
        ids.append(id.toString(QUuid::WithoutBraces).toUpper());
    const qreal dx = mapToScene(event->position()).x() - reorder().startX;
    const int step = RowGesture::dropStep(dx);
    const bool taken = step == 0 ? m_responses->callDrop(ids) : m_responses->callStructureDrop(ids, step);
    if (taken) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RowSurface::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    const bool inWindow = value.window != nullptr;
    if (inWindow) {
        reorder().live.insert(this);
        if (reorder().active)
            setDropTarget(true);
    } else {
        reorder().live.remove(this);
        cancelPress();
        m_hovered = false;
        if (m_responses)
            Q_EMIT m_responses->hover(false);
    }
    if (m_announced != inWindow) {
        m_announced = inWindow;
        if (m_responses)
            Q_EMIT m_responses->appeared(inWindow);
    }
}

RowBoxKeys::RowBoxKeys(RowSurface* surface) : QQuickItem(surface), m_surface(surface) {
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setObjectName(QStringLiteral("rowBoxKeys"));
}

void RowBoxKeys::keyPressEvent(QKeyEvent* event) {
    m_surface->handleBoxKey(event, true);
}

void RowBoxKeys::keyReleaseEvent(QKeyEvent* event) {
    m_surface->handleBoxKey(event, false);
}

void RowBoxKeys::focusInEvent(QFocusEvent* event) {
    QQuickItem::focusInEvent(event);
    if (passOnTab(*this, event)) {
        m_passedOn = true;
        return;
    }
    m_surface->noteFocusReason(event->reason());
    m_surface->reportBoxFocus(true);
}

void RowBoxKeys::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    if (std::exchange(m_passedOn, false))
        return;
    m_surface->reportBoxFocus(false);
}

}  // namespace qiro
