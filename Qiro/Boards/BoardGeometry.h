#pragma once
// One board column's record for hit-testing and its autoscroll: the frame of
// each laid-out card (column content coordinates, as the card would stand with
// no slot open), the column's Flickable, handed over by the column itself and
// held weakly, and a 16 ms autoscroll loop near its top and bottom edges.
// Main thread only.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class BoardGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each board column owns its geometry.")
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    explicit BoardGeometry(QObject* parent = nullptr);

    const QHash<QUuid, QRectF>& frames() const { return m_frames; }
    // The frame rule: with no shift the frame replaces the old one; with a
    // shift only a first frame is stored, moved up by the shift, so an open
    // slot never moves the recorded layout.
    void record(const QUuid& taskID, const QRectF& frame, std::optional<double> shift);
    void forget(const QUuid& taskID);

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);

    // Restarts the loop for a pointer at `y` (content coordinates); nothing
    // when no Flickable is known or the pointer is outside both edge zones.
    void startAutoscroll(double y);
    void stopAutoscroll();
    bool autoscrolling() const { return m_timer.isActive(); }
    // One pass of the loop (the timer's; tests call it directly): false when the loop ended.
    bool autoscrollPass();

Q_SIGNALS:
    void flickableChanged();
    // After a scroll step: the pointer's new y in content coordinates.
    void scrolled(double y);

private:
    double step(double y) const;
    void end();

    QHash<QUuid, QRectF> m_frames;
    QPointer<QQuickItem> m_flickable;
    QTimer m_timer;
    double m_y = 0;
};

}  // namespace qiro
