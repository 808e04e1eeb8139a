#pragma once
// Reports where the page controls sit in the window, so the shell can place
// the filters panel against them: the item's rectangle in the coordinates of
// the window's content item (top-left origin), written to
// AppModel.filtersAnchor when it changed. Any move or resize of the item or
// of an item it sits in (a scroll, a window resize) schedules a report; a
// burst of them gives one report per event-loop turn. An item without a
// window or without area reports nothing. It takes no mouse events.

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class FilterAnchor : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // How many reports ran (each may or may not have changed the anchor).
    Q_PROPERTY(int reportCount READ reportCount NOTIFY reported)

public:
    explicit FilterAnchor(QQuickItem* parent = nullptr);

    AppModel* model() const;
    void setModel(AppModel* model);
    int reportCount() const { return m_reportCount; }

    void scheduleReport();

Q_SIGNALS:
    void modelChanged();
    void reported();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void report();
    void watchAncestors();

    QPointer<AppModel> m_model;
    bool m_reportScheduled = false;
    int m_reportCount = 0;
    QList<QMetaObject::Connection> m_watches;
};

}  // namespace qiro
