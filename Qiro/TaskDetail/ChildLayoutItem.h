#pragma once
// The frame of the layout items (PinnedColumn, FlowLayout, ShellLayout,
// SheetRoll in QML): it lays its visible children out again in the polish
// pass whenever its size, its children or their implicit sizes change. The
// subclass places them in `layoutChildren`. Main thread only.

#include <QQuickItem>

namespace qiro {

class ChildLayoutItem : public QQuickItem {
    Q_OBJECT

public:
    explicit ChildLayoutItem(QQuickItem* parent = nullptr);

protected:
    // The visible children in order.
    QList<QQuickItem*> laidChildren() const;
    virtual void layoutChildren() = 0;

    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

}  // namespace qiro
