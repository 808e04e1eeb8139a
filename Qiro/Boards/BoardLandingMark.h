#pragma once
// Whether one landing gap of a board is open. The boards object keeps one
// per board position for its whole life, so a column re-render binds to the
// same mark and a move of the landing notifies exactly two gaps.
// Main thread only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class BoardLandingMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Gaps get their mark from AppModel.boards.landingMark(section, index).")
    Q_PROPERTY(bool open READ open NOTIFY openChanged)

public:
    explicit BoardLandingMark(bool open, QObject* parent = nullptr) : QObject(parent), m_open(open) {}

    bool open() const { return m_open; }
    void setOpen(bool open) {
        if (m_open == open)
            return;
        m_open = open;
        Q_EMIT openChanged();
    }

Q_SIGNALS:
    void openChanged();

private:
    bool m_open;
};

}  // namespace qiro
