#include "Qiro/DataFiles/BackupList.h"

#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Foundation/WorkPool.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPromise>

#include <exception>
#include <memory>

namespace qiro {

const QString BackupList::kEmptyText = QStringLiteral(
    "No backups yet. Qiro makes one daily when it saves your tasks, and keeps up to 30 snapshots.");
const QString BackupList::kUnreadable = QStringLiteral("Can't be read");
const QString BackupList::kReading = QStringLiteral("\u2026");
const QString BackupList::kUnreadableSentence =
    QStringLiteral("This backup can't be read, so it can't be restored. Choose another one.");

BackupList::BackupList(QObject* parent) : QAbstractListModel(parent) {
    connect(&m_reading, &QFutureWatcher<Read>::resultReadyAt, this, &BackupList::take);
}

BackupList::~BackupList() {
    m_reading.cancel();
}

QString BackupList::madeText(const QDateTime& when) {
    const QLocale locale;
    // Minutes tell backups a day apart; the C locale's short form adds seconds.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.remove(QStringLiteral(":ss"));
    return locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(", ") + locale.toString(when.time(), time);
}

std::optional<qsizetype> BackupList::tasksIn(const QByteArray& bytes) {
    try {
        return DataPortability::read(bytes).tasks.size();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void BackupList::present(const QStringList& paths, const QTimeZone& zone) {
    m_reading.cancel();
    beginResetModel();
    m_rows.clear();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const std::optional<Instant> stamp = LocalBackups::stamp(info.fileName());
        const QDateTime when = (stamp ? stamp->toDateTime() : info.lastModified()).toTimeZone(zone);
        m_rows.append(Row{path, madeText(when), std::nullopt, false});
    }
    endResetModel();
    Q_EMIT countChanged();

    // One file after another, each freed before the next is read.
    auto promise = std::make_shared<QPromise<Read>>();
    m_reading.setFuture(promise->future());
    promise->start();
    workPool().start([promise, paths] {
        for (int row = 0; row < paths.size() && !promise->isCanceled(); ++row) {
            QFile file(paths.at(row));
            std::optional<qsizetype> tasks;
            if (file.open(QIODevice::ReadOnly))
                tasks = tasksIn(file.readAll());
            promise->addResult(Read{row, tasks}, row);
        }
        promise->finish();
    });
    if (!m_presented) {
        m_presented = true;
        Q_EMIT presentedChanged();
    }
}

void BackupList::dismiss() {
    m_reading.cancel();
    if (!m_presented)
        return;
    m_presented = false;
    Q_EMIT presentedChanged();
}

void BackupList::take(int resultIndex) {
    const Read read = m_reading.resultAt(resultIndex);
    if (read.row < 0 || read.row >= m_rows.size())
        return;
    Row& row = m_rows[read.row];
    row.tasks = read.tasks;
    row.read = true;
    const QModelIndex at = index(read.row);
    Q_EMIT dataChanged(at, at, {tasksRole, readableRole, unreadableRole, accessibleRole});
    Q_EMIT rowRead(read.row);
}

QString BackupList::path(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).path : QString();
}

bool BackupList::canRestore(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows.at(row).read && m_rows.at(row).tasks.has_value();
}

bool BackupList::allRead() const {
    for (const Row& row : m_rows)
        if (!row.read)
            return false;
    return true;
}

int BackupList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BackupList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    const QString tasks = !row.read ? kReading
                          : row.tasks ? plural::counted(*row.tasks, u"task", u"tasks")
                                      : kUnreadable;
    switch (role) {
    case pathRole:
        return row.path;
    case madeRole:
        return row.made;
    case tasksRole:
        return tasks;
    case readableRole:
        return row.read && row.tasks.has_value();
    case unreadableRole:
        return row.read && !row.tasks.has_value();
    case accessibleRole:
        return row.made + QStringLiteral(", ") + (row.read ? tasks : QStringLiteral("reading"));
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupList::roleNames() const {
    return {{pathRole, "path"}, {madeRole, "made"}, {tasksRole, "tasks"}, {readableRole, "readable"}, {unreadableRole, "unreadable"},
            {accessibleRole, "accessibleName"}};
}

}  // namespace qiro
