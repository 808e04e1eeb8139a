#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Talk/TalkShownMessage.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/TaskChat/InstructionProposal.h"
#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Marks/RobotGlyph.h"

#include <algorithm>
#include <QHash>
#include <QVariantMap>
#include <QVariant>

namespace qiro {

namespace {

constexpr std::int64_t kDisplayLimit = 8;

QString idString(const QUuid& id) {
    return idText(id);
}

}  // namespace

TalkTranscriptModel::TalkTranscriptModel(QObject* parent) : QAbstractListModel(parent) {}

QString TalkTranscriptModel::entitySymbol(const QString& kind) {
    if (kind == QLatin1String("Project"))
        return QStringLiteral("folder");
    if (kind == QLatin1String("Section"))
        return QStringLiteral("rectangle.split.3x1");
    return QStringLiteral("slider.horizontal.3");
}

TalkState* TalkTranscriptModel::talk() const {
    return m_talk;
}

TalkSession* TalkTranscriptModel::talkSession() const {
    return m_session;
}

RowInputs* TalkTranscriptModel::rows() const {
    return m_rows;
}

Store* TalkTranscriptModel::store() const {
    return m_store;
}

bool TalkTranscriptModel::ready() const {
    return m_talk && m_session && m_rows && m_store;
}

void TalkTranscriptModel::setTalk(TalkState* talk) {
    assignInput(*this, m_talk, talk, &TalkTranscriptModel::talkChanged, [this] {
        rewire();
    });
}

void TalkTranscriptModel::setTalkSession(TalkSession* session) {
    assignInput(*this, m_session, session, &TalkTranscriptModel::talkSessionChanged, [this] {
        rewire();
    });
}

void TalkTranscriptModel::setRows(RowInputs* rows) {
    assignInput(*this, m_rows, rows, &TalkTranscriptModel::rowsChanged, [this] {
        rewire();
    });
}

void TalkTranscriptModel::setStore(Store* store) {
    assignInput(*this, m_store, store, &TalkTranscriptModel::storeChanged, [this] {
        rewire();
    });
}

void TalkTranscriptModel::rewire() {
    beginResetModel();
    for (const QMetaObject::Connection& c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_ids.clear();
    m_cache.clear();
    if (ready()) {
        for (const TalkMessage& message : m_talk->archive().messages)
            m_ids.append(message.id);
        m_cache.resize(m_ids.size());
        m_watch << connect(m_talk, &TalkState::archiveChanged, this, &TalkTranscriptModel::archiveChanged)
                << connect(m_talk, &TalkState::showAllChanged, this, &TalkTranscriptModel::refresh)
                // Rows read the store and the rows' state now: any change of them
                // re-presents them (the revision also follows every store change).
                << connect(m_rows, &RowInputs::rowRevisionChanged, this, &TalkTranscriptModel::refresh);
    }
    endResetModel();
    Q_EMIT countChanged();
}

void TalkTranscriptModel::setNewestFirst(bool newestFirst) {
    if (m_newestFirst == newestFirst)
        return;
    beginResetModel();
    m_newestFirst = newestFirst;
    endResetModel();
    Q_EMIT newestFirstChanged();
}

void TalkTranscriptModel::archiveChanged() {
    const QList<TalkMessage>& messages = m_talk->archive().messages;
    QVector<QUuid> ids;
    ids.reserve(messages.size());
    for (const TalkMessage& message : messages)
        ids.append(message.id);
    const qsizetype old = m_ids.size();
    const bool extends = ids.size() >= old && std::equal(m_ids.cbegin(), m_ids.cend(), ids.cbegin());
    if (!extends) {
        beginResetModel();
        m_ids = ids;
        m_cache.clear();
        m_cache.resize(m_ids.size());
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    // A change in place (a settled question, Undo) may touch any earlier row.
    refresh();
    if (ids.size() > old) {
        if (m_newestFirst)
            beginInsertRows({}, 0, int(ids.size() - old - 1));
        else
            beginInsertRows({}, int(old), int(ids.size() - 1));
        m_ids = ids;
        m_cache.resize(m_ids.size());
        endInsertRows();
        Q_EMIT countChanged();
    }
}

void TalkTranscriptModel::refresh() {
    if (!ready())
        return;
    const QList<TalkMessage>& messages = m_talk->archive().messages;
    bool undo = false;
    for (int i = 0; i < m_cache.size(); ++i) {
        std::optional<Row>& cached = m_cache[i];
        if (!cached)
            continue;  // never read: worked out when it is
        // A row that starts showing Undo learns at once whether it can.
        const bool known = cached->showsUndo;
        Row fresh = build(messages.at(i), !known);
        if (known) {
            fresh.canUndo = fresh.showsUndo && cached->canUndo;
            undo = undo || fresh.showsUndo;
        }
        const QList<int> roles = fresh.differingRoles(*cached);
        if (roles.isEmpty())
            continue;
        cached = std::move(fresh);
        const QModelIndex at = index(messageAt(i));
        Q_EMIT dataChanged(at, at, roles);
    }
    if (undo && !m_undoPending) {
        m_undoPending = true;
        QMetaObject::invokeMethod(this, &TalkTranscriptModel::refreshUndo, Qt::QueuedConnection);
    }
}

void TalkTranscriptModel::refreshUndo() {
    m_undoPending = false;
    if (!ready())
        return;
    const TalkTools* tools = talkDispatcher(*m_session);
    const QList<TalkMessage>& messages = m_talk->archive().messages;
    for (int i = 0; i < m_cache.size() && i < messages.size(); ++i) {
        std::optional<Row>& cached = m_cache[i];
        if (!cached || !cached->showsUndo)
            continue;
        const bool canUndo = tools && tools->canUndo(messages.at(i));
        if (canUndo == cached->canUndo)
            continue;
        cached->canUndo = canUndo;
        const QModelIndex at = index(messageAt(i));
        Q_EMIT dataChanged(at, at, {CanUndoRole});
    }
}

QList<int> TalkTranscriptModel::Row::differingRoles(const Row& o) const {
    QList<int> roles;
    const auto check = [&roles](bool differs, Role role) {
        if (differs)
            roles.append(role);
    };
    check(id != o.id, MessageIdRole);
    check(owner != o.owner, OwnerRole);
    check(text != o.text, TextRole);
    check(chipIDs != o.chipIDs, ChipIdsRole);
    check(rowIDs != o.rowIDs, RowIdsRole);
    check(deleted != o.deleted, DeletedRowsRole);
    check(entities != o.entities, EntitiesRole);
    check(showsConfirm != o.showsConfirm, ShowsConfirmRole);
    check(proposal != o.proposal, ProposalRole);
    check(chooses != o.chooses, ChoosesRole);
    check(outcome != o.outcome, OutcomeRole);
    check(showAllCount != o.showAllCount, ShowAllCountRole);
    check(showsUndo != o.showsUndo, ShowsUndoRole);
    check(canUndo != o.canUndo, CanUndoRole);
    return roles;
}

int TalkTranscriptModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

const TalkTranscriptModel::Row& TalkTranscriptModel::row(int i) const {
    std::optional<Row>& cached = m_cache[i];
    if (!cached)
        cached = build(m_talk->archive().messages.at(i));
    return *cached;
}

QVariant TalkTranscriptModel::data(const QModelIndex& index, int role) const {
    if (!ready() || !index.isValid() || index.row() >= m_ids.size())
        return {};
    const Row& r = row(messageAt(index.row()));
    switch (role) {
    case MessageIdRole: return idString(r.id);
    case OwnerRole: return r.owner;
    case TextRole: return r.text;
    case ChipIdsRole: return r.chipIDs;
    case RowIdsRole: return r.rowIDs;
    case DeletedRowsRole: return r.deleted;
    case EntitiesRole: return r.entities;
    case ShowsConfirmRole: return r.showsConfirm;
    case ProposalRole: return r.proposal;
    case ChoosesRole: return r.chooses;
    case OutcomeRole: return r.outcome;
    case ShowAllCountRole: return r.showAllCount;
    case ShowsUndoRole: return r.showsUndo;
    case CanUndoRole: return r.canUndo;
    default: return {};
    }
}

QHash<int, QByteArray> TalkTranscriptModel::roleNames() const {
    return {{MessageIdRole, "messageId"},   {OwnerRole, "owner"},
            {TextRole, "text"},             {ChipIdsRole, "chipIds"},
            {RowIdsRole, "rowIds"},         {DeletedRowsRole, "deletedRows"},
            {EntitiesRole, "entities"},     {ShowsConfirmRole, "showsConfirm"},
            {ProposalRole, "proposal"},     {ChoosesRole, "chooses"},
            {OutcomeRole, "outcome"},       {ShowAllCountRole, "showAllCount"},
            {ShowsUndoRole, "showsUndo"},   {CanUndoRole, "canUndo"}};
}

TalkTranscriptModel::Row TalkTranscriptModel::build(const TalkMessage& stored, bool withUndo) const {
    const Store& store = *m_store;
    const TalkState& talk = *m_talk;
    const TalkMessage message = TalkShownMessage::present(stored, m_session->talkToolContext());
    Row r;
    r.id = message.id;
    r.owner = message.owner;
    r.text = message.text;
    for (const QUuid& id : message.chips) {
        if (store.task(id))
            r.chipIDs.append(idString(id));
    }
    const bool showAll = talk.showAll().contains(message.id);
    const QList<TaskItem> shown =
        TalkActions::visibleTasks(message.tasks, message.displayLimit.value_or(kDisplayLimit), showAll, store);
    for (const TaskItem& task : shown)
        r.rowIDs.append(idString(task.id()));
    int existing = 0;
    for (const QUuid& id : message.tasks) {
        if (store.task(id))
            ++existing;
    }
    r.showAllCount = shown.size() < existing ? existing : 0;
    for (const TaskItem& task : message.deleted.value_or(QList<TaskItem>()))
        r.deleted.append(QVariantMap{{QStringLiteral("id"), idString(task.id())},
                                     {QStringLiteral("title"), text::shownPart(task.content())},
                                     {QStringLiteral("done"), task.isCompleted()},
                                     {QStringLiteral("priority"), int(task.priority())}});
    for (const TalkEntityRow& entity : message.entities.value_or(QList<TalkEntityRow>())) {
        const bool opens = entity.kind == QLatin1String("Project") && store.project(entity.id).has_value();
        r.entities.append(QVariantMap{{QStringLiteral("id"), idString(entity.id)},
                                      {QStringLiteral("kind"), entity.kind},
                                      {QStringLiteral("title"), entity.title},
                                      {QStringLiteral("detail"), entity.detail},
                                      {QStringLiteral("symbol"), entitySymbol(entity.kind)},
                                      {QStringLiteral("opens"), opens}});
    }
    const std::optional<TalkPending>& pending = talk.archive().pending();
    const bool asks = pending && message.confirmation && *message.confirmation == pending->id;
    if (asks && message.proposal) {
        r.proposal = instructionProposalCard(*message.proposal);
    } else if (asks) {
        r.showsConfirm = true;
    } else if (message.outcome) {
        r.outcome = *message.outcome;
    }
    r.chooses = pending && message.pick && *message.pick == pending->id;
    r.showsUndo = !message.created.isEmpty() || message.change || message.effect;
    if (r.showsUndo && withUndo) {
        const TalkTools* tools = talkDispatcher(*m_session);
        r.canUndo = tools && tools->canUndo(stored);
    }
    return r;
}

bool TalkTranscriptModel::ownerWordsSince(int from) const {
    if (!ready())
        return false;
    const QList<TalkMessage>& messages = m_talk->archive().messages;
    for (qsizetype i = std::max(0, from); i < messages.size(); ++i) {
        if (messages[i].owner)
            return true;
    }
    return false;
}

int TalkTranscriptModel::rowShowingTask(const QString& taskID) const {
    const auto shows = [&](const Row& r) { return r.rowIDs.contains(taskID) || r.chipIDs.contains(taskID); };
    // The rows the view has read first (the task is most likely in or near
    // view); the others are presented to look and not kept, so that a walk
    // with the arrow keys does not leave every row to present again after
    // each store write.
    for (int i = 0; i < m_ids.size(); ++i) {
        if (m_cache[i] && shows(*m_cache[i]))
            return messageAt(i);
    }
    if (!ready())
        return -1;
    const QList<TalkMessage>& messages = m_talk->archive().messages;
    for (int i = 0; i < m_ids.size() && i < messages.size(); ++i) {
        if (!m_cache[i] && shows(build(messages.at(i))))
            return messageAt(i);
    }
    return -1;
}

QVariantMap TalkTranscriptModel::chipLook(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = ready() && id ? m_store->task(*id) : std::nullopt;
    if (!task)
        return {};
    const std::optional<RobotFace> face = m_rows->rowState(*task);
    // Chips and cards show a bounded part of a title, however long it is.
    return {{QStringLiteral("title"), text::shownPart(task->content())},
            {QStringLiteral("face"), face ? int(*face) : -1},
            {QStringLiteral("done"), task->isCompleted()},
            {QStringLiteral("priority"), int(task->priority())}};
}

QVariantMap TalkTranscriptModel::previewCard(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = ready() && id ? m_store->task(*id) : std::nullopt;
    if (!task)
        return {};
    const std::optional<Project> project = m_store->project(task->projectID());
    const QString place = (project ? project->name : QStringLiteral("Inbox")) + QStringLiteral(" · ") +
                          (task->due() ? task->due()->string : QStringLiteral("No date"));
    QString state;
    if (task->isCompleted())
        state = QStringLiteral("Finished");
    else if (task->status() == TaskStatus::working)
        state = QStringLiteral("Working");
    else if (m_rows->taskNeedsYou(*task))
        state = QStringLiteral("Needs you");
    else
        state = QStringLiteral("Yours");
    return {{QStringLiteral("title"), text::shownPart(task->content())},
            {QStringLiteral("place"), place},
            {QStringLiteral("state"), state}};
}

}  // namespace qiro
