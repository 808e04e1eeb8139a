#pragma once
// The tasks this device handed off, kept beside the journal as
//   {"tasks": [lower-case task id]}
// so that runs of tasks handed off from another computer, which older
// versions took into the journal, can be told apart and left out.
//
// Written whenever a hand-off is queued, atomically and owner-only like the
// journal. Used only on the link's thread.

#include "QiroCore/Handoff/RunIdSet.h"

#include <QString>

namespace qiro {

class HandedOffTasks {
public:
    static inline const QString fileName = QStringLiteral("handed-off-tasks.json");
    // The record's place beside `journalFile`.
    static QString besideJournal(const QString& journalFile);

    // The location passes the test-data isolation guard.
    explicit HandedOffTasks(QString file);

    enum class State { unknown, missing, unreadable, known };
    // Reads the file: `known` with its ids, `missing` without a file,
    // `unreadable` for anything else wrong (the ids stay empty). Never throws.
    State load();
    State state() const { return m_state; }
    bool isKnown() const { return m_state == State::known; }

    bool contains(const QString& taskId) const { return m_tasks.contains(taskId.toLower()); }
    const RunIdSet& tasks() const { return m_tasks; }

    // Makes `tasks` the record (lower-cased) and writes it; throws AgentError,
    // and then the record is as it was.
    void replace(const QStringList& tasks);
    // Adds one task and writes the record when it was not there; throws as `replace`.
    void add(const QString& taskId);

    const QString& file() const { return m_file; }

private:
    void write(const RunIdSet& tasks);

    QString m_file;
    RunIdSet m_tasks;
    State m_state = State::unknown;
};

}  // namespace qiro
