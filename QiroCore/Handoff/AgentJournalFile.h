#pragma once
// The hand-off journal on disk: "runs-v2.json", with a one-time fallback to the
// older "runs.json" (read only, never changed).
//
// `load` runs until it succeeds once. Until then `save` refuses to write, so a
// journal that could not be read is never overwritten with defaults. Loading
// reads nothing but the two files; every change ends with `save`, which prunes
// the journal and replaces the file atomically (0600, in a 0700 folder).
//
// Owned by the hand-off link and used only on its thread.

#include "QiroCore/Handoff/AgentJournal.h"

#include <QString>

#include <optional>

namespace qiro {

class AgentJournalFile {
public:
    // Both locations pass the test-data isolation guard.
    AgentJournalFile(QString file, std::optional<QString> legacyFile);

    AgentJournal& journal() { return m_journal; }
    const AgentJournal& journal() const { return m_journal; }
    bool isLoaded() const { return m_loaded; }
    const QString& file() const { return m_file; }
    const std::optional<QString>& legacyFile() const { return m_legacyFile; }

    // Reads "runs-v2.json"; when it does not exist, takes over "runs.json" (or
    // the defaults) and writes "runs-v2.json" at once. An unusable older file
    // sets `needsLegacyRecovery`. Throws AgentError; does nothing once loaded.
    void load();

    bool needsLegacyRecovery() const { return m_journal.needsLegacyRecovery.value_or(false); }
    // Ends the recovery with the application's answer: the task ids whose
    // hand-offs were under way. No answer throws AgentError(fileWriteUnknown)
    // and changes nothing; a failed write leaves the recovery pending.
    void finishLegacyRecovery(const std::optional<QStringList>& interruptedTaskIds);

    // Throws AgentError(fileReadUnknown) before a successful load, else the write's error.
    void save();

private:
    QString m_file;
    std::optional<QString> m_legacyFile;
    AgentJournal m_journal;
    bool m_loaded = false;
};

}  // namespace qiro
