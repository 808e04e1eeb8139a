#include "QiroDesign/Marks/MarkItem.h"

#include "QiroDesign/Design.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace qiro {

class MarkCanvas final : public QQuickPaintedItem {
public:
    explicit MarkCanvas(MarkItem* mark) : QQuickPaintedItem(mark) {
        setAntialiasing(true);
        // Marks are decoration of the item that holds them; clicks go to that item.
        setAcceptedMouseButtons(Qt::NoButton);
    }

    // A hidden mark is painted only once it shows: a task's box holds both
    // the resting box and the robot and shows one, and painting is most of
    // what a mark costs.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override {
        if (!oldNode && !isVisible())
            return nullptr;
        return QQuickPaintedItem::updatePaintNode(oldNode, data);
    }

    void itemChange(ItemChange change, const ItemChangeData& value) override {
        QQuickPaintedItem::itemChange(change, value);
        if (change == ItemVisibleHasChanged && value.boolValue)
            update();
    }

    // Main thread: what the next paints draw.
    void show(MarkItem::MarkPainting painting, QPointF centre) {
        {
            QMutexLocker locked(&m_lock);
            m_painting = std::move(painting);
            m_centre = centre;
        }
        update();
    }

    // Any thread (the render thread under the threaded render loop).
    void paint(QPainter* painter) override {
        MarkItem::MarkPainting painting;
        QPointF centre;
        {
            QMutexLocker locked(&m_lock);
            painting = m_painting;
            centre = m_centre;
        }
        if (!painting)
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painting(*painter, centre);
    }

private:
    QMutex m_lock;
    MarkItem::MarkPainting m_painting;
    QPointF m_centre;
};

MarkItem::MarkItem(QQuickItem* parent) : QQuickItem(parent), m_canvas(new MarkCanvas(this)) {
    setImplicitSize(24, 24);
}

MarkItem::~MarkItem() = default;

QQuickItem* MarkItem::canvas() const {
    return m_canvas;
}

void MarkItem::repaint() {
    polish();
}

void MarkItem::updatePolish() {
    const QPointF centre = mapToItem(m_canvas, QPointF(width() / 2, height() / 2));
    m_canvas->show(painting(), centre);
}

void MarkItem::relayoutCanvas() {
    const qreal reach = overhang();
    m_canvas->setPosition(QPointF(-reach, -reach));
    m_canvas->setSize(QSizeF(width() + 2 * reach, height() + 2 * reach));
    repaint();
}

void MarkItem::componentComplete() {
    QQuickItem::componentComplete();
    if (QQmlEngine* engine = qmlEngine(this))
        m_tokens = qiro::tokens(*engine);
    if (m_tokens) {
        for (auto signal : {&Tokens::appearanceChanged, &Tokens::increasedContrastChanged,
                            &Tokens::reduceTransparencyChanged, &Tokens::reduceMotionChanged})
            connect(m_tokens, signal, this, &MarkItem::repaint);
    }
    relayoutCanvas();
}

void MarkItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayoutCanvas();
}

}  // namespace qiro
