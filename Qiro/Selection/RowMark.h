#pragma once
// The selection mark of one task row: whether the row is the selected one.
// Each row watches its own mark, so moving the selection notifies two rows
// instead of every row on the page. The selection makes one per task on first
// request and keeps it (rows reuse it for the life of the selection).
// Main thread only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class RowMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows get their mark from the selection.")
    Q_PROPERTY(bool current READ current NOTIFY currentChanged)

public:
    explicit RowMark(bool current, QObject* parent = nullptr) : QObject(parent), m_current(current) {}

    bool current() const { return m_current; }
    // Notifies only on a change.
    void setCurrent(bool current) {
        if (m_current == current)
            return;
        m_current = current;
        Q_EMIT currentChanged();
    }

Q_SIGNALS:
    void currentChanged();

private:
    bool m_current;
};

}  // namespace qiro
