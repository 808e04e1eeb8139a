#pragma once
// The robot glyph's resting form: a task's completion box as a still picture
// (faint blue ground, priority outline 1.4 wide at every size, the accent
// check when the task is completed). Neither contrast nor transparency
// settings change it. No clicks, no motion, hidden from accessibility.

#include "QiroCore/Model/Priority.h"
#include "QiroDesign/Marks/MarkItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

void paintRestingBox(QPainter& painter, QPointF centre, bool checked, Priority priority, qreal size, bool dark);

// The base named in full: the QML type registrar finds it only so, and a
// mark whose base it finds is an item to the QML compiler.
class RestingBoxGlyph : public qiro::MarkItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY lookChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY lookChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY lookChanged)

public:
    explicit RestingBoxGlyph(QQuickItem* parent = nullptr) : MarkItem(parent) {}

    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    int priority() const { return rawValue(m_priority); }
    void setPriority(int priority);
    qreal size() const { return m_size; }
    void setSize(qreal size);

    MarkPainting painting() const override;

Q_SIGNALS:
    void lookChanged();

protected:
    qreal overhang() const override;

private:

    bool m_checked = false;
    Priority m_priority = Priority::p4;
    qreal m_size = 17;
};

}  // namespace qiro
