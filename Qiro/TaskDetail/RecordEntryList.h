#pragma once
// The record's entries as the record view's list model: one row per comment,
// oldest first, each row one entry map (the keys are listed at
// TaskDetailModel::comments). A row's map, with its rendered body, is made
// the first time the view asks for it and kept while the row stays the
// same: a long record renders only the entries that come into view.
//
// New rows are set as a whole list: rows added at the end are inserted,
// changed rows are updated in place (their views stay), anything else resets
// the list. Main thread only.

#include <QAbstractListModel>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace qiro {

class RecordEntryList : public QAbstractListModel {
    Q_OBJECT

public:
    // What a row shows, but for the rendering of its body.
    struct Row {
        QUuid id;
        bool agent = false;
        // "You · 6:13 AM".
        QString header;
        // None when the comment's text is its draft (shown as the draft only).
        std::optional<QString> body;
        std::optional<QString> draft;
        std::optional<QString> draftTo;
        bool learned = false;
        // A description proposal: its card, which asks in place of Confirm and Cancel.
        std::optional<QVariantMap> proposal;
        bool confirms = false;
        // The sources of the result kept on the entry ([{number, title, site, url}]).
        QVariantList sources;
        bool hasAnswer = false;
        bool latestAnswer = false;
        bool hasUndo = false;
        bool canUndo = false;

        bool operator==(const Row&) const = default;
    };

    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit RecordEntryList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's entry map (made now if it was not yet).
    QVariantMap entry(qsizetype row) const;
    // True when anything changed.
    bool setRows(QList<Row> rows);

private:
    static QVariantMap makeEntry(const Row& row);

    QList<Row> m_rows;
    mutable QList<std::optional<QVariantMap>> m_entries;
};

}  // namespace qiro
