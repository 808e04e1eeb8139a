#pragma once
// The raw pointer of a completion box: `down` when the left button goes down
// on it, then exactly one of `up` (released inside) or `cancel` (the first
// drag outside, a release outside, the grab taken away, the item leaving its
// window or the tree, turning invisible, or being destroyed). A press that
// left the box never resumes. A point on the right or bottom edge counts as
// outside. It never takes keyboard focus; the control owns focus.
//
// `taskID` names the box for accessibility tools and tests. Main thread only.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PressTrackingView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged)

public:
    explicit PressTrackingView(QQuickItem* parent = nullptr);
    ~PressTrackingView() override;

    bool isPressed() const { return m_pressed; }
    const QString& taskID() const { return m_taskID; }
    void setTaskID(const QString& taskID);

    // Inside the half-open bounds [0, width) x [0, height).
    bool containsPoint(const QPointF& point) const;

Q_SIGNALS:
    void down();
    void up();
    void cancel();
    void pressedChanged();
    void taskIDChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void cancelPress();

    bool m_pressed = false;
    QString m_taskID;
};

}  // namespace qiro
