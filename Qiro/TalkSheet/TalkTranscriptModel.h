#pragma once
// The Talk sheet's rows: one per transcript message, oldest first, each the
// message as presented against the live store, with what its block draws:
// chips and task rows of tasks that still exist ("Show all N" past the
// display limit), the deleted tasks' copies, entity rows, the controls of the
// waiting change (only while the message names the current one), else its
// outcome line, and Undo. A row is worked out when first read; when the
// store, the archive or "Show all" changes, the rows worked out so far are
// worked out again and only those that differ are reported, with the roles
// that differ (a view keeps the parts of a message that did not change, its
// task rows above all). Appended messages insert rows so the list keeps its
// place.
//
// Also the chip faces and the chip preview card's lines.
//
// QML makes it (TalkSheet.qml) over the conversation state and session, the
// row inputs (faces, "needs you", the rows' revision) and the store; it has
// no rows until all are set.
//
// Main thread only.

#include <QAbstractListModel>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class RowInputs;
class Store;
class TalkSession;
class TalkState;
struct TalkMessage;

class TalkTranscriptModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Rows/RowInputs.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkSession.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::TalkState* talk READ talk WRITE setTalk NOTIFY talkChanged)
    Q_PROPERTY(qiro::TalkSession* talkSession READ talkSession WRITE setTalkSession NOTIFY talkSessionChanged)
    Q_PROPERTY(qiro::RowInputs* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Rows newest first (row 0 the newest message), for a list laid out
    // bottom to top that opens on its newest message without building the
    // oldest. Row numbers given to and returned by the invokables are rows
    // of this order; `ownerWordsSince` and `row` count messages.
    Q_PROPERTY(bool newestFirst READ newestFirst WRITE setNewestFirst NOTIFY newestFirstChanged)

public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        OwnerRole,
        TextRole,
        ChipIdsRole,       // QStringList: chips whose task exists
        RowIdsRole,        // QStringList: the task rows shown
        DeletedRowsRole,   // [{id, title, done, priority}]
        EntitiesRole,      // [{id, kind, title, detail, symbol, opens}]
        ShowsConfirmRole,  // Confirm and Cancel
        ProposalRole,      // {} or {question, text, accept}: the card instead of Confirm
        ChoosesRole,       // Choose on each task row
        OutcomeRole,       // "" when none shows
        ShowAllCountRole,  // the existing count when rows are cut, else 0
        ShowsUndoRole,
        CanUndoRole,
    };
    Q_ENUM(Role)

    // Everything a row shows.
    struct Row {
        QUuid id;
        bool owner = false;
        QString text;
        QStringList chipIDs;
        QStringList rowIDs;
        QVariantList deleted;
        QVariantList entities;
        bool showsConfirm = false;
        QVariantMap proposal;
        bool chooses = false;
        QString outcome;
        int showAllCount = 0;
        bool showsUndo = false;
        bool canUndo = false;

        // The roles in which the two rows differ.
        QList<int> differingRoles(const Row& other) const;
    };

    explicit TalkTranscriptModel(QObject* parent = nullptr);

    TalkState* talk() const;
    void setTalk(TalkState* talk);
    TalkSession* talkSession() const;
    void setTalkSession(TalkSession* session);
    RowInputs* rows() const;
    void setRows(RowInputs* rows);
    Store* store() const;
    void setStore(Store* store);
    int count() const { return int(m_ids.size()); }
    bool newestFirst() const { return m_newestFirst; }
    void setNewestFirst(bool newestFirst);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as shown (worked out now when not cached).
    const Row& row(int index) const;
    // Whether any of the messages from `from` on is the owner's.
    Q_INVOKABLE bool ownerWordsSince(int from) const;
    // A row whose task rows or chips show the task, preferring the rows the
    // view has read (oldest first within each kind); -1 for none.
    Q_INVOKABLE int rowShowingTask(const QString& taskID) const;
    // A chip: {title, face (-1: the resting box), done, priority}; {} when gone.
    Q_INVOKABLE QVariantMap chipLook(const QString& taskID) const;
    // The preview card's lines: {title, place, state}; {} when the task is gone.
    Q_INVOKABLE QVariantMap previewCard(const QString& taskID) const;

    // The symbol of an entity row's kind.
    static QString entitySymbol(const QString& kind);

Q_SIGNALS:
    void talkChanged();
    void talkSessionChanged();
    void rowsChanged();
    void storeChanged();
    void countChanged();
    void newestFirstChanged();

private:
    // All features are set.
    bool ready() const;
    // Lists the archive's messages and follows it once all features are set.
    void rewire();
    // `withUndo`: also whether its Undo can still restore (a check over the
    // whole store), else it stays false.
    Row build(const TalkMessage& message, bool withUndo = true) const;
    void archiveChanged();
    // Works out the rows worked out so far again and reports those that differ.
    // Whether Undo can restore is worked out once on the next turn: a reply's
    // store changes come several to a turn, and each check reads every task.
    void refresh();
    void refreshUndo();
    // The message shown in a view row (and back: the map is its own inverse).
    int messageAt(int viewRow) const { return m_newestFirst ? int(m_ids.size()) - 1 - viewRow : viewRow; }

    QPointer<TalkState> m_talk;
    QPointer<TalkSession> m_session;
    QPointer<RowInputs> m_rows;
    QPointer<Store> m_store;
    QList<QMetaObject::Connection> m_watch;
    QVector<QUuid> m_ids;
    bool m_newestFirst = false;
    mutable QVector<std::optional<Row>> m_cache;
    bool m_undoPending = false;
};

}  // namespace qiro
