#pragma once
// QML `FlowLayout`: children at their implicit sizes, left to right, wrapping
// onto rows (the template chips of the description).

#include "Qiro/TaskDetail/ChildLayoutItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class FlowLayoutItem : public ChildLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FlowLayout)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayoutItem(QQuickItem* parent = nullptr);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void layoutChildren() override;

private:
    qreal m_spacing = 6;
};

}  // namespace qiro
