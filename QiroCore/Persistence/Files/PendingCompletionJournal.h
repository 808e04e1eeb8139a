#pragma once
// The journal of completions the owner made but the store has not committed
// yet: a small JSON file beside the store ("store.json" ->
// "store.pending-completions.json") that exists only while something is
// pending, so a completion made just before a quit or a crash is applied at the
// next start.
//
// File: [{"id": "<UUID>", "at": <seconds since 2001>, "due": <seconds>?}, ...]
// in the order written (earliest `at` first); other keys are ignored.
//
// Both operations are stateless and run on the store's writer queue. Writes
// are atomic and synced (file, then folder) before they return. Failures throw:
// file errors as SQLiteError (from errno); a journal that cannot be read back
// as qiro::Error with a sentence for the owner (no partial list).

#include "QiroCore/Foundation/Instant.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct JournaledCompletion {
    QUuid id;                    // the task being completed
    Instant at;                  // when the owner completed it
    std::optional<Instant> due;  // the task's due date then; none without one

    friend bool operator==(const JournaledCompletion&, const JournaledCompletion&) = default;
};

namespace PendingCompletionJournal {

QString path(const QString& storeFile);
// Makes the journal hold exactly `records`; an empty list removes the file
// (nothing happens when there is none).
void write(const QList<JournaledCompletion>& records, const QString& storeFile);
// The journal's records; empty when there is no journal.
QList<JournaledCompletion> read(const QString& storeFile);

}  // namespace PendingCompletionJournal

}  // namespace qiro
