#pragma once
// The local backups as the restore sheet lists them: one row per backup file,
// newest first, saying when it was made and how many tasks it holds. The
// counts are read on a worker, one file after another, so the sheet opens at
// once: a row says "…" until its file is read, and "Can't be read" when it is
// no backup Qiro can read (that row can't be restored).
//
// `present` fills the list and shows the sheet; `dismiss` hides it. Main thread only.

#include <QAbstractListModel>
#include <QDateTime>
#include <QFutureWatcher>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class BackupList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The data-file flows make the backup list.")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString unreadableSentence READ unreadableSentence CONSTANT)

public:
    enum Role { pathRole = Qt::UserRole + 1, madeRole, tasksRole, readableRole, unreadableRole, accessibleRole };

    static const QString kEmptyText;
    static const QString kUnreadable;  // "Can't be read"
    static const QString kReading;     // "…"
    // What a row that can't be read tells the owner who tries to restore it.
    static const QString kUnreadableSentence;

    explicit BackupList(QObject* parent = nullptr);
    ~BackupList() override;

    // Lists `paths` (newest first) and starts reading them; times are shown in `zone`.
    void present(const QStringList& paths, const QTimeZone& zone);
    Q_INVOKABLE void dismiss();
    bool presented() const { return m_presented; }

    int count() const { return int(m_rows.size()); }
    QString emptyText() const { return kEmptyText; }
    QString unreadableSentence() const { return kUnreadableSentence; }
    Q_INVOKABLE QString path(int row) const;
    // True once the row's file was read and holds a backup.
    Q_INVOKABLE bool canRestore(int row) const;
    // False while any row is still being read.
    bool allRead() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Thursday, 17 December 2026, 10:42" in the locale's long date and short time.
    static QString madeText(const QDateTime& when);
    // The tasks of a backup's bytes; none when they are no readable backup.
    static std::optional<qsizetype> tasksIn(const QByteArray& bytes);

Q_SIGNALS:
    void presentedChanged();
    void countChanged();
    // A row's file was read (its count or "Can't be read" shows).
    void rowRead(int row);

private:
    struct Row {
        QString path;
        QString made;
        std::optional<qsizetype> tasks;
        bool read = false;
    };
    struct Read {
        int row = 0;
        std::optional<qsizetype> tasks;
    };
    void take(int resultIndex);

    QList<Row> m_rows;
    bool m_presented = false;
    QFutureWatcher<Read> m_reading;
};

}  // namespace qiro
