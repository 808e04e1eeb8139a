#pragma once
// A request to scroll a list to a task. `request` is new for every request, so
// two requests for the same task are different values and both reach the list.
// `anchor` is where in the visible area the row should come to rest, as unit
// coordinates (0,0 top left, 1,1 bottom right); none lets the list choose.
// A plain value; QML reads it as `taskReveal` (an empty `id` means none).

#include <QPointF>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class TaskReveal {
    Q_GADGET
    QML_VALUE_TYPE(taskReveal)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(bool hasAnchor READ hasAnchor)
    Q_PROPERTY(QPointF anchor READ anchorPoint)
    Q_PROPERTY(QString request READ requestText)

public:
    QUuid id;
    std::optional<QPointF> anchor;
    QUuid request;

    QString idText() const;
    bool hasAnchor() const { return anchor.has_value(); }
    QPointF anchorPoint() const { return anchor.value_or(QPointF()); }
    QString requestText() const;

    friend bool operator==(const TaskReveal& a, const TaskReveal& b) {
        return a.id == b.id && a.anchor == b.anchor && a.request == b.request;
    }
};

}  // namespace qiro
