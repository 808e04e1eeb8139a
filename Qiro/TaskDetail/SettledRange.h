#pragma once
// QML `SettledRange`: a range (`from`, `to`) passed on as `settledFrom`,
// `settledTo` once per frame, in the polish pass, when every binding it reads
// has taken its final value. A list that makes the rows of a range would
// otherwise follow each of the range's steps on the way: a pane jumping to
// the end of a long record passes its top for a moment, and would make (and
// drop) every row up there. Outside a window it passes a change on at once.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class SettledRange : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY toChanged)
    Q_PROPERTY(qreal settledFrom READ settledFrom NOTIFY settled)
    Q_PROPERTY(qreal settledTo READ settledTo NOTIFY settled)

public:
    explicit SettledRange(QQuickItem* parent = nullptr);

    qreal from() const { return m_from; }
    void setFrom(qreal from);
    qreal to() const { return m_to; }
    void setTo(qreal to);
    qreal settledFrom() const { return m_settledFrom; }
    qreal settledTo() const { return m_settledTo; }

Q_SIGNALS:
    void fromChanged();
    void toChanged();
    // Both settled ends are current (emitted once per change, after both moved).
    void settled();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void changed();
    void settle();

    qreal m_from = 0;
    qreal m_to = 0;
    qreal m_settledFrom = 0;
    qreal m_settledTo = 0;
};

}  // namespace qiro
