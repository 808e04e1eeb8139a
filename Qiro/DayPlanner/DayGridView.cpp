#include "Qiro/DayPlanner/DayGridView.h"

#include "Qiro/DayPlanner/DayGridAccessible.h"

#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Preferences/ViewsLogging.h"
#include "Qiro/PageViews/PageViews.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"

#include <QCursor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QRectF>
#include <QVariantMap>
#include <QUrl>

namespace qiro {

using namespace DayGridGeometry;

DayGridView::DayGridView(QQuickItem* parent) : QQuickPaintedItem(parent), m_day(Instant{}) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setFlag(ItemAcceptsDrops, true);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(true);
    setOpaquePainting(true);
    installDayGridAccessibility();
    // The same feel as a board column's autoscroll.
    m_autoscroll.setTimerType(Qt::PreciseTimer);
    m_autoscroll.setInterval(BoardSizes::kAutoscrollInterval);
    connect(&m_autoscroll, &QTimer::timeout, this, [this] { autoscrollPass(); });
}

DayGridView::~DayGridView() {
    if (m_views && m_dragBlock)
        m_views->dayPlanner().setDraggedDayBlock(std::nullopt);
}

PageViews* DayGridView::views() const {
    return m_views;
}

void DayGridView::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    repaint();
}

void DayGridView::update(PageViews* views, Instant day, QList<DayBlock> blocks, QList<DayEvent> events) {
    m_views = views;
    m_day = day;
    m_blocks = std::move(blocks);
    m_events = std::move(events);
    syncCheckboxes();
    // New events or blocks may move the open input's block to another lane.
    layoutEditor();
    updateLip(false);
    repaint();
}

bool DayGridView::hasKeyFocus() const {
    return hasActiveFocus();
}

// MARK: Geometry

QList<DayBlock> DayGridView::shownBlocks() const {
    const std::optional<DayBlock>& stand = m_preview ? m_preview : m_editingBlock;
    if (!stand)
        return m_blocks;
    QList<DayBlock> out;
    out.reserve(m_blocks.size() + 1);
    for (const DayBlock& block : m_blocks)
        if (block.id != stand->id)
            out.append(block);
    out.append(*stand);
    return out;
}

DayGridView::Lanes DayGridView::lanes() const {
    const QList<DayBlock> shown = shownBlocks();
    QList<DaySpan> spans;
    spans.reserve(m_events.size() + shown.size());
    for (const DayEvent& event : m_events)
        spans.append(event.span);
    for (const DayBlock& block : shown)
        spans.append(block.span);
    const QList<DayGridLane> assigned = DayGridLanes::assign(spans);
    Lanes out;
    out.events = assigned.mid(0, m_events.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        out.blocks.insert(shown.at(i).id, assigned.at(m_events.size() + i));
    return out;
}

QRectF DayGridView::frame(const DayBlock& block) const {
    return blockRect(block.span, width(), lanes().of(block));
}

QList<DaySpan> DayGridView::occupiedSpans(const std::optional<QUuid>& excluding) const {
    QList<DaySpan> spans;
    spans.reserve(m_events.size() + m_blocks.size() * 2);
    for (const DayEvent& event : m_events)
        spans.append(event.span);
    for (const DayBlock& block : m_blocks)
        if (!excluding || block.id != *excluding)
            spans.append(block.span);
    if (m_views)
        spans += m_views->store().occupiedSpans(m_day, excluding);
    return spans;
}

std::optional<DayBlock> DayGridView::resizeEdgeBlock(QPointF point) const {
    const double w = width();
    const Lanes laid = lanes();
    for (const DayBlock& block : shownBlocks())
        if (DayGridGeometry::contains(resizeEdgeRect(block.span, w, laid.of(block)), point))
            return block;
    return std::nullopt;
}

std::optional<DayBlock> DayGridView::block(QPointF point) const {
    if (std::optional<DayBlock> edge = resizeEdgeBlock(point))
        return edge;
    const double w = width();
    const Lanes laid = lanes();
    for (const DayBlock& block : shownBlocks())
        if (DayGridGeometry::contains(blockRect(block.span, w, laid.of(block)), point))
            return block;
    return std::nullopt;
}

void DayGridView::syncCheckboxes() {
    QSet<QUuid> taskBlocks;
    for (const DayBlock& block : std::as_const(m_blocks))
        if (block.kind.isTask())
            taskBlocks.insert(block.id);
    for (auto it = m_checkboxes.begin(); it != m_checkboxes.end();) {
        if (!taskBlocks.contains(it.key())) {
            if (it.value())
                it.value()->deleteLater();
            it = m_checkboxes.erase(it);
        } else {
            ++it;
        }
    }
    // Loaded with the first task block.
    QQmlComponent* const checkbox = m_views && !taskBlocks.isEmpty() ? companion(m_checkboxComponent, m_checkboxSource)
                                                                     : nullptr;
    if (!checkbox) {
        layoutCheckboxes();
        return;
    }
    for (const DayBlock& block : std::as_const(m_blocks)) {
        const std::optional<QUuid> taskID = block.taskID();
        if (!taskID || m_checkboxes.contains(block.id) || !m_views->store().task(*taskID))
            continue;
        QVariantMap properties = m_checkboxProperties;
        properties.insert(QStringLiteral("taskID"), taskID->toString(QUuid::WithoutBraces).toUpper());
        properties.insert(QStringLiteral("blockID"), block.id.toString(QUuid::WithoutBraces).toUpper());
        QObject* made = checkbox->createWithInitialProperties(properties, qmlContext(this));
        auto* item = qobject_cast<QQuickItem*>(made);
        if (!item) {
            delete made;
            continue;
        }
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParentItem(this);
        item->setParent(this);
        m_checkboxes.insert(block.id, item);
    }
    layoutCheckboxes();
}

QQmlComponent* DayGridView::companion(QQmlComponent* given, const QUrl& source) {
    if (given || source.isEmpty())
        return given;
    if (QQmlComponent* loaded = m_loaded.value(source))
        return loaded;
    QQmlContext* context = qmlContext(this);
    if (!context)
        return nullptr;
    auto* component = new QQmlComponent(context->engine(), context->resolvedUrl(source),
                                        QQmlComponent::PreferSynchronous, this);
    if (!component->isReady()) {
        // Asked again at each sync: one warning per file is enough.
        static QSet<QUrl> warned;
        if (!warned.contains(source)) {
            warned.insert(source);
            qCWarning(lcViews) << "The day grid cannot load" << source << component->errorString();
        }
        delete component;
        return nullptr;
    }
    m_loaded.insert(source, component);
    return component;
}

void DayGridView::layoutCheckboxes() {
    const double w = width();
    const Lanes laid = lanes();
    for (const DayBlock& block : shownBlocks()) {
        QQuickItem* item = m_checkboxes.value(block.id);
        if (!item)
            continue;
        const QRectF r = checkboxRect(block.span, w, laid.of(block));
        item->setPosition(r.topLeft());
        item->setSize(r.size());
        item->setProperty("compact", isShort(block.span));
        item->setVisible(!(m_dragBlock && m_dragBlock->id == block.id && m_landing));
    }
}

void DayGridView::layoutEditor() {
    if (!m_editingBlock || !m_editor)
        return;
    const QRectF r = editorRect(m_editingBlock->span, width(), lanes().of(*m_editingBlock));
    m_editor->setPosition(r.topLeft());
    m_editor->setSize(r.size());
}

std::optional<DayBlock> DayGridView::activeResizeBlock() const {
    if (!m_interaction || m_interaction->gesture != Gesture::resize)
        return std::nullopt;
    return m_preview ? m_preview : std::optional<DayBlock>(m_interaction->block);
}

void DayGridView::updateLip(bool animated) {
    if (!m_lip)
        return;
    std::optional<DayBlock> target = activeResizeBlock();
    if (!target && m_hoveredEdge) {
        for (const DayBlock& block : shownBlocks()) {
            if (block.id == *m_hoveredEdge) {
                target = block;
                break;
            }
        }
    }
    const bool shown = target && !m_editor;
    if (shown) {
        const QRectF r = lipRect(target->span, width(), lanes().of(*target));
        m_lip->setPosition(r.topLeft());
        m_lip->setSize(r.size());
        m_lip->setProperty("ghost", target->kind.isGhost());
    }
    if (m_lip->property("shown").toBool() == shown)
        return;
    m_lip->setProperty("animated", animated);
    m_lip->setProperty("shown", shown);
}

void DayGridView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
    if (newGeometry.width() != oldGeometry.width()) {
        layoutCheckboxes();
        layoutEditor();
        updateLip(false);
    }
}

void DayGridView::focusInEvent(QFocusEvent* event) {
    QQuickPaintedItem::focusInEvent(event);
    setTabFocused(event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason);
    repaint();
}

void DayGridView::focusOutEvent(QFocusEvent* event) {
    QQuickPaintedItem::focusOutEvent(event);
    setTabFocused(false);
    repaint();
}

void DayGridView::setTabFocused(bool on) {
    if (m_tabFocused == on)
        return;
    m_tabFocused = on;
    Q_EMIT tabFocusedChanged();
}

}  // namespace qiro
