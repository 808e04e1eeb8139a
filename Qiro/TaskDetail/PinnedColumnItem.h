#pragma once
// QML `PinnedColumn`: children top to bottom at the item's width, each at its
// implicit height except the `flexible` one, which takes what is left.

#include "Qiro/TaskDetail/ChildLayoutItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class PinnedColumnItem : public ChildLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PinnedColumn)
    Q_PROPERTY(int flexible READ flexible WRITE setFlexible NOTIFY flexibleChanged)

public:
    explicit PinnedColumnItem(QQuickItem* parent = nullptr);
    int flexible() const { return m_flexible; }
    void setFlexible(int index);

Q_SIGNALS:
    void flexibleChanged();

protected:
    void layoutChildren() override;

private:
    int m_flexible = 0;
};

}  // namespace qiro
