// Deleting tasks from the application's own surfaces: the confirmation's
// detail sentence, the deletion itself as one undoable step with a toast, and
// the question the window asks before a delete request (Delete key, the bulk
// bar) is carried out.

#include "Qiro/Deletion/TaskDeletion.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

// "2 subtasks", "1 comment"; none for zero.
std::optional<QString> countPhrase(qsizetype count, QStringView one, QStringView other) {
    if (count == 0)
        return std::nullopt;
    return plural::counted(count, one, other);
}

}  // namespace

TaskDeletion::TaskDeletion(Store& store, Selection& selection, UndoToasts& undo, Backup backup, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_selection(selection),
      m_undo(undo),
      m_backup(backup ? std::move(backup) : Backup([&store] { store.backupNow(); })) {}

TaskDeletion::~TaskDeletion() = default;

QString TaskDeletion::deletionDetail(const QUuid& taskID) const {
    // The task and every descendant, each once.
    QSet<QUuid> affected{taskID};
    QList<QUuid> work{taskID};
    while (!work.isEmpty()) {
        const QUuid current = work.takeLast();
        for (const TaskItem& child : m_store.children(current)) {
            if (!affected.contains(child.id())) {
                affected.insert(child.id());
                work.append(child.id());
            }
        }
    }
    const Snapshot& snapshot = m_store.snapshot();
    const qsizetype comments = std::count_if(snapshot.comments.cbegin(), snapshot.comments.cend(),
                                             [&](const Comment& c) { return affected.contains(c.taskID); });
    const qsizetype reminders = std::count_if(snapshot.reminders.cbegin(), snapshot.reminders.cend(),
                                              [&](const Reminder& r) { return affected.contains(r.taskID); });

    QStringList phrases;
    for (const std::optional<QString>& phrase : {countPhrase(affected.size() - 1, u"subtask", u"subtasks"),
                                                 countPhrase(comments, u"comment", u"comments"),
                                                 countPhrase(reminders, u"reminder", u"reminders")}) {
        if (phrase)
            phrases << *phrase;
    }
    QString detail;
    if (phrases.size() == 1) {
        detail = QStringLiteral("This also deletes its %1. ").arg(phrases.first());
    } else if (phrases.size() > 1) {
        const QString last = phrases.takeLast();
        detail = QStringLiteral("This also deletes its %1 and %2. ").arg(phrases.join(QStringLiteral(", ")), last);
    }
    return detail + QStringLiteral("You can undo this right after with Ctrl+Z.");
}

void TaskDeletion::deleteTasks(const QSet<QUuid>& ids) {
    QList<QUuid> existing;
    for (const QUuid& id : ids) {
        if (m_store.task(id))
            existing << id;
    }
    if (existing.isEmpty())
        return;
    std::sort(existing.begin(), existing.end(),
              [](const QUuid& a, const QUuid& b) { return uuidString(a) < uuidString(b); });

    const Snapshot before = m_store.snapshot();
    std::optional<QString> title;
    if (existing.size() == 1)
        title = m_store.task(existing.first())->content();
    for (const QUuid& id : existing)
        m_store.deleteTasks(id);  // a subtask of an earlier one is already gone: nothing happens
    m_selection.dropMissingSelection();

    const QString name = QStringLiteral("Delete ") + plural::form(existing.size(), u"task", u"tasks");
    const QString toast = title ? QStringLiteral("Deleted ") + quoted(*title)
                                : QStringLiteral("Deleted ") + plural::counted(existing.size(), u"task", u"tasks");
    m_undo.registerUndo(name, before, toast);
}

void TaskDeletion::setBulkDeleteRequest(const QSet<QUuid>& ids) {
    assignObserved(*this, m_bulkDeleteRequest, ids, &TaskDeletion::bulkDeleteRequestChanged);
}

QList<QUuid> TaskDeletion::requestedForDeletion() const {
    QList<QUuid> existing;
    for (const QUuid& id : m_bulkDeleteRequest) {
        if (m_store.task(id))
            existing << id;
    }
    return existing;
}

QVariantMap TaskDeletion::bulkDeleteQuestion() const {
    const QList<QUuid> ids = requestedForDeletion();
    QString title;
    QString detail;
    if (ids.size() == 1) {
        title = QStringLiteral("Delete ") +
                quoted(text::shownPart(m_store.task(ids.first())->content(), text::kQuotedTitle)) + u'?';
        detail = deletionDetail(ids.first());
    } else if (ids.size() > 1) {
        title = QStringLiteral("Delete selected tasks and their subtasks?");
        detail = QStringLiteral("This also deletes their comments and reminders. A local backup is saved first, "
                                "and you can undo this right after with Ctrl+Z.");
    }
    return {{QStringLiteral("count"), int(ids.size())},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail}};
}

void TaskDeletion::confirmBulkDelete() {
    const QList<QUuid> ids = requestedForDeletion();
    setBulkDeleteRequest({});
    if (ids.size() > 1) {
        // The question promised a backup: without one nothing goes.
        try {
            m_backup();
        } catch (const std::exception& error) {
            qCWarning(lcModel) << "The backup before a deletion failed:" << error.what();
            m_undo.showUndoToast(QStringLiteral("Couldn\u2019t save a backup first, so nothing was deleted."), false);
            return;
        }
    }
    deleteTasks(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

void TaskDeletion::deleteTasks(const QStringList& ids) {
    QSet<QUuid> parsed;
    for (const QString& text : ids) {
        if (const std::optional<QUuid> id = idFromText(text))
            parsed.insert(*id);
    }
    deleteTasks(parsed);
}

}  // namespace qiro
