#include "QiroDesign/Marks/MarkItem.h"

#include "QiroDesign/Design.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace qiro {

class MarkCanvas final : public QQuickPaintedItem {
public:
    explicit MarkCanvas(MarkItem* mark) : QQuickPaintedItem(mark), m_mark(mark) {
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

    void paint(QPainter* painter) override {
        painter->setRenderHint(QPainter::Antialiasing);
        const QPointF centre = m_mark->mapToItem(this, QPointF(m_mark->width() / 2, m_mark->height() / 2));
        m_mark->paintMark(*painter, centre);
    }

private:
    MarkItem* m_mark;
};

MarkItem::MarkItem(QQuickItem* parent) : QQuickItem(parent), m_canvas(new MarkCanvas(this)) {
    setImplicitSize(24, 24);
}

MarkItem::~MarkItem() = default;

QQuickItem* MarkItem::canvas() const {
    return m_canvas;
}

void MarkItem::repaint() {
    m_canvas->update();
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
