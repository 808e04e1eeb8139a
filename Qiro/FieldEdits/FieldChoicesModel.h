#pragma once
// The suggestion rows of a field line or task input as a list model, with the
// header the panel shows (the field's name and a hint) and the highlighted
// row. Its owner hands it new rows; rows that stay the same keep their place
// (compared by identity), so a keystroke that leaves the list alone redraws
// nothing.

#include "Qiro/FieldEdits/FieldChoice.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class FieldChoicesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a field line")

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString title READ title NOTIFY headerChanged)  // "" for the overview of fields
    Q_PROPERTY(QString hint READ hint NOTIFY headerChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,  // main text
        DetailRole,                    // right-hand text, "" for none
        CurrentRole,                   // the field's present value: detail in the accent colour
        PriorityRole,                  // 1-3: the title in that priority's colour; 0 none
        FaintRole,                     // a row that clears a field: secondary ink
        DividedRole,                   // a hairline above the row
        HighlightedRole,               // the keyboard's row
    };

    explicit FieldChoicesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<FieldChoice>& rows() const { return m_rows; }
    void update(const QList<FieldChoice>& rows, const QString& title, const QString& hint, int highlighted);
    int count() const { return int(m_rows.size()); }
    const QString& title() const { return m_title; }
    const QString& hint() const { return m_hint; }
    int highlighted() const { return m_highlighted; }

Q_SIGNALS:
    void countChanged();
    void headerChanged();
    void highlightedChanged();

private:
    QList<FieldChoice> m_rows;
    QString m_title;
    QString m_hint;
    int m_highlighted = 0;
};

}  // namespace qiro
