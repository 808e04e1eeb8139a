#include "Qiro/TaskDetail/RecordEntryList.h"

#include "Qiro/Text/RichText.h"

#include <QThread>

namespace qiro {

RecordEntryList::RecordEntryList(QObject* parent) : QAbstractListModel(parent) {}

int RecordEntryList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecordEntryList::data(const QModelIndex& index, int role) const {
    if (role != EntryRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    return entry(index.row());
}

QHash<int, QByteArray> RecordEntryList::roleNames() const {
    return {{EntryRole, QByteArrayLiteral("entryData")}};
}

QVariantMap RecordEntryList::entry(qsizetype row) const {
    Q_ASSERT(QThread::currentThread() == thread());
    if (row < 0 || row >= m_rows.size())
        return QVariantMap();
    std::optional<QVariantMap>& made = m_entries[row];
    if (!made)
        made = makeEntry(m_rows.at(row));
    return *made;
}

QVariantMap RecordEntryList::makeEntry(const Row& row) {
    QVariantMap entry;
    entry.insert(QStringLiteral("id"), row.id.toString(QUuid::WithoutBraces).toUpper());
    entry.insert(QStringLiteral("agent"), row.agent);
    entry.insert(QStringLiteral("header"), row.header);
    entry.insert(QStringLiteral("hasBody"), row.body.has_value());
    // Markup only where the comment has some: a plain body is drawn as plain text.
    const QString shown = row.body.value_or(QString());
    entry.insert(QStringLiteral("body"), row.body ? cachedRichText(shown) : QString());
    entry.insert(QStringLiteral("plain"), shown);
    entry.insert(QStringLiteral("rich"), row.body && cachedHasInlineMarkup(shown));
    entry.insert(QStringLiteral("hasDraft"), row.draft.has_value());
    entry.insert(QStringLiteral("hasLearned"), row.learned);
    entry.insert(QStringLiteral("draft"), row.draft.value_or(QString()));
    entry.insert(QStringLiteral("draftTo"), row.draftTo.value_or(QString()));
    entry.insert(QStringLiteral("hasProposal"), row.proposal.has_value());
    entry.insert(QStringLiteral("proposal"), row.proposal.value_or(QVariantMap()));
    entry.insert(QStringLiteral("confirms"), row.confirms);
    entry.insert(QStringLiteral("hasReceipt"), !row.sources.isEmpty());
    entry.insert(QStringLiteral("receiptSources"), row.sources);
    entry.insert(QStringLiteral("hasAnswer"), row.hasAnswer);
    entry.insert(QStringLiteral("latestAnswer"), row.latestAnswer);
    entry.insert(QStringLiteral("hasUndo"), row.hasUndo);
    entry.insert(QStringLiteral("canUndo"), row.canUndo);
    return entry;
}

bool RecordEntryList::setRows(QList<Row> rows) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (rows == m_rows)
        return false;
    const qsizetype old = m_rows.size();
    const qsizetype common = std::min(old, rows.size());
    bool sameIDs = true;
    for (qsizetype i = 0; i < common && sameIDs; ++i)
        sameIDs = rows.at(i).id == m_rows.at(i).id;
    if (!sameIDs) {
        beginResetModel();
        m_rows = std::move(rows);
        m_entries = QList<std::optional<QVariantMap>>(m_rows.size());
        endResetModel();
        return true;
    }
    for (qsizetype i = 0; i < common; ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        m_entries[i].reset();
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, {EntryRole});
    }
    if (rows.size() > old) {
        beginInsertRows(QModelIndex(), int(old), int(rows.size() - 1));
        for (qsizetype i = old; i < rows.size(); ++i)
            m_rows << rows.at(i);
        m_entries.resize(m_rows.size());
        endInsertRows();
    } else if (rows.size() < old) {
        beginRemoveRows(QModelIndex(), int(rows.size()), int(old - 1));
        m_rows.resize(rows.size());
        m_entries.resize(rows.size());
        endRemoveRows();
    }
    return true;
}

}  // namespace qiro
