// The journal of pending completions: the application's held ticks are written
// beside the store file on every change of the set, and replayed once at
// start-up. Every journal read and write runs on the writer queue, after the
// saves queued before it.
//
// A completion that is taken back must never come back from the journal. The
// application journals its new set after applying a tick, but that write can
// fail (it is only logged) or be overtaken by a crash, and a replay whose save
// failed keeps the journal for the next start. So taking a completion back
// also rewrites the journal without the task at once, queued ahead of the save
// that records the reopened task: after any crash the task is either still
// completed on disk (the take-back was lost with the crash) or open with no
// journal entry left to complete it again.

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreWriterLink.h"

#include <algorithm>
#include <cstring>

namespace qiro {

namespace {

// Whether `a`'s text (uuidString: fixed-width hex) sorts before `b`'s: the
// same order as the fields read as numbers, most significant first.
bool uuidTextLess(const QUuid& a, const QUuid& b) {
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
}

}  // namespace

PendingCompletionJournal& Store::completionJournal() {
    if (!m_completionJournal)
        m_completionJournal = PendingCompletionJournal::live(m_files);
    return *m_completionJournal;
}

void Store::setCompletionJournal(std::shared_ptr<PendingCompletionJournal> journal) {
    m_completionJournal = std::move(journal);
}

void Store::writeJournal(const QList<JournaledCompletion>& entries) {
    completionJournal();
    const quint64 ticket = m_journalTracker.handed(entries);
    storeWriterQueue().async([journal = m_completionJournal, file = *m_fileURL, entries, ticket, link = m_link] {
        bool written = true;
        try {
            journal->write(file, entries);
        } catch (const std::exception& e) {
            written = false;
            qCCritical(lcStorage) << "Couldn't keep pending completions:" << e.what();
        }
        link->post([ticket, written](Store& store) { store.m_journalTracker.finished(ticket, written); });
    });
}

void Store::journalPendingCompletions(const QHash<QUuid, Instant>& pending) {
    requireMainThread();
    if (!m_fileURL || !m_persistence || m_savingDisabled)
        return;
    flushScheduledSave();  // the data the ticks refer to goes first
    // Ticks of the same moment go in the order of their ids' text, compared
    // field by field: a bulk completion journals thousands of them, and
    // making each id's text costs more than the rest of the write.
    QList<JournaledCompletion> entries;
    entries.reserve(pending.size());
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        std::optional<Instant> due;
        if (const std::optional<qsizetype> pos = m_index.positionOf(it.key()); pos && m_snapshot.tasks.at(*pos).due())
            due = m_snapshot.tasks.at(*pos).due()->date;
        entries.append(JournaledCompletion{it.key(), it.value(), due});
    }
    std::sort(entries.begin(), entries.end(), [](const JournaledCompletion& a, const JournaledCompletion& b) {
        if (a.at != b.at)
            return a.at < b.at;
        return uuidTextLess(a.id, b.id);
    });
    writeJournal(entries);
}

void Store::replayPendingCompletions() {
    requireMainThread();
    if (!m_fileURL || !m_persistence || m_savingDisabled)
        return;
    completionJournal();
    QList<JournaledCompletion> entries;
    try {
        entries = writerSync([journal = m_completionJournal, file = *m_fileURL] { return journal->read(file); });
    } catch (const std::exception& e) {
        // Left in place: a later start may read it again.
        qCWarning(lcStore) << "pending completions not replayed:" << e.what();
        return;
    }
    m_journalTracker.known(entries);
    if (entries.isEmpty())
        return;
    for (const JournaledCompletion& entry : entries) {
        const std::optional<TaskItem> t = task(entry.id);
        if (!t || t->isCompleted())
            continue;
        const std::optional<Instant> due = t->due() ? std::optional<Instant>(t->due()->date) : std::nullopt;
        if (due != entry.due)
            continue;  // moved on since: a repeating task is not moved on twice
        complete(entry.id, std::nullopt, false, entry.at);
    }
    save();
    if (saveFailed())
        return;  // kept for the next start; applied entries are skipped then
    try {
        writerSync([journal = m_completionJournal, file = *m_fileURL] { journal->write(file, {}); });
        m_journalTracker.known({});
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "pending completions not cleared:" << e.what();
    }
}

void Store::forgetJournaled(const QUuid& id) {
    forgetJournaled(QSet<QUuid>{id});
}

void Store::forgetJournaled(const QSet<QUuid>& ids) {
    if (!m_fileURL || !m_persistence || m_savingDisabled)
        return;
    if (!m_journalTracker.mayHoldAny(ids))
        return;
    QList<JournaledCompletion> kept = m_journalTracker.intended();
    kept.removeIf([&](const JournaledCompletion& e) { return ids.contains(e.id); });
    // Queued now, ahead of the save that records the reopened tasks.
    writeJournal(kept);
}

}  // namespace qiro
