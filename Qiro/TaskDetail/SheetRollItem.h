#pragma once
// QML `SheetRoll`: shows its one child at the child's natural height, pinned
// to the bottom and clipped, as high as `progress` of that height, fading in
// over the first half. The natural height is measured once per width while
// rolling and afresh at rest, so the text never reflows during a roll.

#include "Qiro/TaskDetail/ChildLayoutItem.h"
#include "Qiro/TaskDetail/SheetRoll.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class SheetRollItem : public ChildLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SheetRoll)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int measurements READ measurements NOTIFY progressChanged)

public:
    explicit SheetRollItem(QQuickItem* parent = nullptr);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    int measurements() const { return m_measure.measurements(); }

Q_SIGNALS:
    void progressChanged();

protected:
    void layoutChildren() override;

private:
    qreal m_progress = 1;
    SheetRoll::Measure m_measure;
};

}  // namespace qiro
