#pragma once
// What a view of a list model holds: it follows the model's signals alone
// (rows read when they are inserted or changed, moved and removed by
// position), as a ListView's delegates do, and counts resets. After every
// signal it reads the whole model again: a model that answers anything but
// what it has told so far (rows or their count) is counted as out of step.
// It also counts the rows told as gone and as come (a row that stays, moved
// or drawn anew, keeps its delegate).
// At the end, a mirror equal to a fresh read shows that every signal named
// the right rows.

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace qiro::test {

class ModelMirror {
public:
    ModelMirror(QAbstractItemModel& model, QList<int> roles) : m_model(model), m_roles(std::move(roles)) {
        m_rows = readAll();
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             for (int r = first; r <= last; ++r)
                                 m_rows.insert(r, read(r));
                             m_inserted += last - first + 1;
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             m_rows.remove(first, last - first + 1);
                             m_removed += last - first + 1;
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_guard,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             // One row at a time, as the models move them.
                             for (int r = first; r <= last; ++r)
                                 m_rows.move(first, to > first ? to - 1 : to);
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_guard,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             for (int r = from.row(); r <= to.row(); ++r)
                                 m_rows[r] = read(r);
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_guard, [this] {
            ++m_resets;
            m_rows = readAll();
        });
    }

    // The rows as the signals left them, and as the model gives them now.
    const QList<QString>& rows() const { return m_rows; }
    QList<QString> readAll() const {
        QList<QString> rows;
        for (int r = 0; r < m_model.rowCount(); ++r)
            rows << read(r);
        return rows;
    }
    int resets() const { return m_resets; }
    // Rows told as gone and as come since the last `forgetTold`.
    int removed() const { return m_removed; }
    int inserted() const { return m_inserted; }
    void forgetTold() { m_removed = m_inserted = 0; }
    // Signals after which the model answered otherwise than it had told.
    int outOfStep() const { return m_outOfStep; }

private:
    void check() {
        if (readAll() != m_rows)
            ++m_outOfStep;
    }
    QString read(int row) const {
        QString text;
        for (int role : m_roles)
            text += m_model.data(m_model.index(row, 0), role).toString() + u'|';
        return text;
    }

    QAbstractItemModel& m_model;
    QList<int> m_roles;
    QList<QString> m_rows;
    int m_resets = 0;
    int m_removed = 0;
    int m_inserted = 0;
    int m_outOfStep = 0;
    QObject m_guard;
};

}  // namespace qiro::test
