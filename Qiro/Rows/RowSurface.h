#pragma once
// The row surface: one invisible item laid over a task row's frame that takes
// the mouse, keys, focus, hovering, tooltips, the context menu, dragging and
// dropping for the row and reports them through the row's RowResponses. It
// draws nothing. Every decision is RowGesture's; this item adapts Qt events.
//
// Dragging: a reorder drag makes every live `reorder` surface a drop target
// until it ends; other styles never accept drops. A row takes the drag (and
// shows its drop line) only where a drop would change something: not on the
// dragged row itself nor on the one right after it, for a plain drop. It
// answers every move, as the window system asks on each one. The payload is the task's
// id text as plain text. The row's completion box has a focusable child of
// its own (RowBoxKeys), so Tab reaches the row and then its box; Tab passes
// over a row laid out entirely right of the window's content.
//
// Main thread only.

#include "Qiro/Rows/RowGesture.h"
#include "Qiro/Rows/RowResponses.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QMimeData;

namespace qiro {

class RowBoxKeys;

class RowSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::RowResponses* responses READ responses WRITE setResponses NOTIFY responsesChanged)
    // The tooltip for the pointer's place ("" for none).
    Q_PROPERTY(QString toolTipText READ toolTipText NOTIFY toolTipTextChanged)
    Q_PROPERTY(QPointF toolTipPoint READ toolTipPoint NOTIFY toolTipTextChanged)
    Q_PROPERTY(QQuickItem* boxKeys READ boxKeysItem CONSTANT)
    // How the row or its box last took the keyboard (a Qt::FocusReason): a
    // host brings a row that Tab reached into view.
    Q_PROPERTY(int focusReason READ focusReason NOTIFY focusReasonChanged)

public:
    explicit RowSurface(QQuickItem* parent = nullptr);
    ~RowSurface() override;

    RowResponses* responses() const { return m_responses; }
    void setResponses(RowResponses* responses);
    QString toolTipText() const { return m_toolTip; }
    QPointF toolTipPoint() const { return m_toolTipPoint; }
    QQuickItem* boxKeysItem() const;
    int focusReason() const { return m_focusReason; }
    void noteFocusReason(Qt::FocusReason reason);

    // Shows the row's menu at a point of the row (the row's own menu command).
    Q_INVOKABLE void showMenu(qreal x, qreal y);
    // Abandons a held box press, if any.
    Q_INVOKABLE void cancelPress();
    // Gives the row keyboard focus when it is in a window.
    Q_INVOKABLE void focusRow();
    // The row moved under a still pointer (rows came or went above it): it is
    // no longer hovered, and its tip goes, until the pointer moves over it
    // again. Whatever the pointer is over now gets the hover when the window
    // next looks.
    Q_INVOKABLE void forgetHover();

    // The process-wide reorder state.
    static bool reorderActive();
    static qreal dragStartX();

    // How a drag runs: by default a QDrag (copy) from this item; tests may run
    // it themselves. Called with the payload and picture; returns when the
    // session ended.
    using DragLauncher = std::function<void(RowSurface& source, QMimeData* data, const QImage& image, QPoint hotSpot)>;
    static void setDragLauncher(DragLauncher launcher);

    // The picture of a row drag: what the window shows at the row (a blank
    // image of the row's size without a window).
    QImage rowSnapshotImage() const;

    RowGesture& gesture() { return m_gesture; }
    void reportBoxFocus(bool focused);
    void handleBoxKey(QKeyEvent* event, bool down);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

Q_SIGNALS:
    void responsesChanged();
    void toolTipTextChanged();
    void focusReasonChanged();

private:
    void run(const QList<RowEvent>& events, QPointF point, Qt::KeyboardModifiers modifiers, bool fromKey,
             QEvent* event);
    void startDrag(QPointF point);
    void setDropTarget(bool on);
    // Answers a drag over the row: taken (the drop line shows) only when a
    // drop here now would change something.
    void answerDrag(QDropEvent* event);
    void setTargeted(bool targeted);
    void setHovered(bool hovered);
    void placeBoxKeys();
    void updateToolTip(QPointF point);
    RowFacts facts() const;

    QPointer<RowResponses> m_responses;
    RowGesture m_gesture;
    RowBoxKeys* m_boxKeys = nullptr;
    bool m_announced = false;
    QString m_toolTip;
    QPointF m_toolTipPoint;
    // A press puts the tip away until the pointer leaves the row: after a
    // click it would cover what the click changed.
    bool m_tipHeld = false;
    bool m_passedOn = false;
    bool m_targeted = false;
    bool m_hovered = false;
    int m_focusReason = Qt::OtherFocusReason;
};

// The focusable child over the completion box: never hit by the mouse (all
// presses fall through to the surface); its keys and focus go to the row's
// responses.
class RowBoxKeys : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit RowBoxKeys(RowSurface* surface);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    RowSurface* m_surface;
    bool m_passedOn = false;
};

RowKey rowKeyOf(const QKeyEvent& event);

}  // namespace qiro
