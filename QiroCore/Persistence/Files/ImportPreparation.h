#pragma once
// Everything an import does before the store is touched, made to run on a
// thread of its own: reading the chosen file, parsing it (a Kiv export or
// backup, or a Todoist project CSV), checking it and making the copies the
// store then adds (DataPortability::importCopies, made once: the copies
// that pass the checks are the ones added).
//
// The work reports how far it got and stops soon after it is asked to, through
// an `ImportProgress` shared with the thread that waits for it. Memory: the
// file's bytes go as soon as they are parsed, the parsed JSON as soon as it is
// decoded, and the copies are made in the decoded records' place, so at most
// the bytes and one form of the records are held at once.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>

namespace qiro {

// What the waiting side reads while the work runs, and how it asks it to stop.
struct ImportProgress {
    enum class Phase { reading, checking, preparing };

    std::atomic<int> phase{int(Phase::reading)};
    std::atomic<int> permille{0};  // of the whole preparation, 0 to 1000
    std::atomic<bool> cancelled{false};

    // Throws ImportCancelled once `cancelled` is set.
    void check() const;
    void advance(Phase to, double fraction);
};

// The work stopped because it was asked to; nothing was made.
struct ImportCancelled : std::exception {
    const char* what() const noexcept override { return "import cancelled"; }
};

struct PreparedImport {
    Snapshot copies;       // the records to add, with fresh ids
    QStringList warnings;  // the reader's and the copying's, for the owner
    qsizetype tasks = 0;     // in the file as read (subtasks and completed ones too)
    qsizetype projects = 0;  // in the file as read
};

// Reads `path` as a Todoist project CSV when `csv`, else as a Kiv export or
// backup; checks it and makes the copies. `now` and `calendar` read the CSV's
// dates. Throws a qiro::Error with the owner's sentence for a file that cannot
// be read, parsed or copied, and ImportCancelled once asked to stop.
PreparedImport prepareImport(const QString& path, bool csv, Instant now, const CivilCalendar& calendar,
                             ImportProgress& progress);

}  // namespace qiro
