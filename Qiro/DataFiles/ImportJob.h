#pragma once
// The preparation of one import (reading, parsing, checking, making copies;
// see ImportPreparation.h) on a thread of the work pool, so the window keeps
// drawing and taking input while a large file is read. The main thread asks
// how far it got and takes the result once it is done.
//
// Dropping the job (or cancelling it) asks the work to stop; the thread ends
// soon after on its own and its result is thrown away. Main thread only,
// apart from the work itself, which shares nothing with the program but the
// job's own state.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Persistence/Files/ImportPreparation.h"

#include <QString>

#include <memory>
#include <optional>

namespace qiro {

class ImportJob {
public:
    // Starts at once. `csv`: the file is a Todoist project CSV.
    ImportJob(const QString& path, bool csv, Instant now, const CivilCalendar& calendar);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    void cancel();
    bool done() const;
    ImportProgress::Phase phase() const;
    double fraction() const;  // 0 to 1

    // Once done: the copies, or none with `failure` set.
    std::optional<PreparedImport> takeResult();
    QString failure() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace qiro
