#pragma once
// Reports where the page controls sit in the window, so the shell can place
// the filters panel against them: the item's rectangle in the coordinates of
// the window's content item (top-left origin), written to
// AppModel.page.filtersAnchor when it changed. Any move or resize of the item or
// of an item it sits in (a scroll, a window resize) schedules a report; a
// burst of them gives one report per event-loop turn, and showing again
// reports. An item hidden, without a window or without area reports nothing.
// It takes no mouse events.

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Page;

class FilterAnchor : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    QML_ELEMENT
    // The page whose filtersAnchor it writes.
    Q_PROPERTY(qiro::Page* page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit FilterAnchor(QQuickItem* parent = nullptr);

    Page* page() const;
    void setPage(Page* page);
    // How many reports ran (each may or may not have changed the anchor).
    int reportCount() const { return m_reportCount; }

    void scheduleReport();

Q_SIGNALS:
    void pageChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void report();
    void watchAncestors();

    QPointer<Page> m_page;
    bool m_reportScheduled = false;
    int m_reportCount = 0;
    QList<QMetaObject::Connection> m_watches;
};

}  // namespace qiro
