#include "Qiro/Lists/FilterAnchor.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Page/Page.h"

#include <QQuickWindow>
#include <QTimer>

namespace qiro {

FilterAnchor::FilterAnchor(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &QQuickItem::parentChanged, this, &FilterAnchor::watchAncestors);
}

Page* FilterAnchor::page() const { return m_page; }

void FilterAnchor::setPage(Page* page) {
    if (!assignInput(*this, m_page, page, &FilterAnchor::pageChanged))
        return;
    scheduleReport();
}

void FilterAnchor::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemParentHasChanged) {
        watchAncestors();
        scheduleReport();
    } else if (change == ItemVisibleHasChanged && value.boolValue) {
        // A kept page coming back: its controls are the ones on screen now.
        scheduleReport();
    }
}

void FilterAnchor::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    scheduleReport();
}

void FilterAnchor::watchAncestors() {
    for (const QMetaObject::Connection& c : std::as_const(m_watches))
        disconnect(c);
    m_watches.clear();
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            m_watches.append(connect(item, signal, this, &FilterAnchor::scheduleReport));
        m_watches.append(connect(item, &QQuickItem::parentChanged, this, &FilterAnchor::watchAncestors));
    }
}

void FilterAnchor::scheduleReport() {
    if (m_reportScheduled)
        return;
    m_reportScheduled = true;
    QTimer::singleShot(0, this, &FilterAnchor::report);
}

void FilterAnchor::report() {
    m_reportScheduled = false;
    QQuickWindow* w = window();
    // A hidden page's header (a layout being left, a kept page) must not
    // pull the panel away from the controls on screen.
    if (!w || !w->contentItem() || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRectF rect = mapRectToItem(w->contentItem(), QRectF(0, 0, width(), height()));
    ++m_reportCount;
    // The page notifies only when the rectangle changed.
    if (m_page)
        m_page->setFiltersAnchor(rect);
}

}  // namespace qiro
