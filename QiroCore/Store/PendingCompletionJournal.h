#pragma once
// The journal of pending completions: ticks the application holds for a while
// before completing the tasks, kept beside the store file so a crash or a
// forced quit in between loses none. The file is the store file's name with its
// extension replaced by "pending-completions.json" ("store.json" ->
// "store.pending-completions.json"): a JSON array of {"id", "at", "due"?}
// objects, dates as seconds since 2001. No file means nothing is pending.
//
// Threading: the store calls a journal only on its writer queue, one call at a
// time; the live journal keeps no state of its own.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace qiro {

// One pending completion: the task, the moment of the tick, and the task's due
// date when it was journaled (none when it had none), which tells a replay
// whether a repeating task has moved on since.
struct JournaledCompletion {
    QUuid id;
    Instant at;
    std::optional<Instant> due;

    Json toJson() const;
    // Throws JsonError naming the path and the problem.
    static JournaledCompletion fromJson(const Json& value, const std::string& path = {});
    friend bool operator==(const JournaledCompletion&, const JournaledCompletion&) = default;
};

class PendingCompletionJournal {
public:
    virtual ~PendingCompletionJournal() = default;

    // The journal of `storeFile`: empty when there is no journal file. Throws
    // qiro::Error when the file cannot be read, JsonError when it is malformed;
    // the file is left as it is either way.
    virtual QList<JournaledCompletion> read(const QString& storeFile) = 0;
    // Replaces the journal with `entries`, or removes the file when there are
    // none. Throws qiro::Error on failure; the previous file then stays whole.
    virtual void write(const QString& storeFile, const QList<JournaledCompletion>& entries) = 0;

    // The journal file of a store file.
    static QString fileFor(const QString& storeFile);
    // The journal on disk; `files` writes atomically.
    static std::shared_ptr<PendingCompletionJournal> live(std::shared_ptr<StoreFileSystem> files);
};

// What the journal file may hold while writes are on their way: the list last
// known to be on disk plus every list handed to the writer whose outcome has
// not come back (a failed write leaves the earlier file). Main thread only.
class JournalTracker {
public:
    // The file was read (or emptied) on the spot.
    void known(QList<JournaledCompletion> entries);
    // A write of `entries` was handed to the writer; the ticket names it.
    quint64 handed(QList<JournaledCompletion> entries);
    // The outcome of a handed write; outcomes arrive in the order handed.
    void finished(quint64 ticket, bool written);

    // The list last handed over or known: what the file should hold.
    const QList<JournaledCompletion>& intended() const { return m_intended; }
    // Whether any list the file may hold names the task.
    bool mayHold(const QUuid& taskID) const;
    // Whether any list the file may hold names one of the tasks.
    bool mayHoldAny(const QSet<QUuid>& taskIDs) const;

private:
    QList<JournaledCompletion> m_onDisk;
    QList<std::pair<quint64, QList<JournaledCompletion>>> m_inFlight;
    QList<JournaledCompletion> m_intended;
    quint64 m_nextTicket = 0;
};

}  // namespace qiro
