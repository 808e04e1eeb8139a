#include "QiroCore/Handoff/AgentJournalFile.h"

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFileInfo>

namespace qiro {

namespace {

// The decoded journal, or none when the file does not exist.
std::optional<AgentJournal> readJournal(const QString& path) {
    QByteArray bytes;
    try {
        bytes = agentfiles::readFile(path);
    } catch (const AgentError& e) {
        if (e.code() == AgentError::Code::fileReadNoSuchFile) return std::nullopt;
        throw;
    }
    return AgentJournal::decode(bytes);
}

}  // namespace

AgentJournalFile::AgentJournalFile(QString file, std::optional<QString> legacyFile)
    : m_file(std::move(file)), m_legacyFile(std::move(legacyFile)) {
    TestDataIsolation::require(m_file);
    if (m_legacyFile) TestDataIsolation::require(*m_legacyFile);
}

void AgentJournalFile::load() {
    if (m_loaded) return;
    if (auto journal = readJournal(m_file)) {
        m_journal = std::move(*journal);
        m_loaded = true;
        return;
    }
    if (!m_legacyFile) {
        m_loaded = true;
        return;
    }
    try {
        if (auto older = readJournal(*m_legacyFile)) m_journal = std::move(*older);
    } catch (const AgentError&) {
        m_journal = AgentJournal{};
        m_journal.needsLegacyRecovery = true;
    }
    m_loaded = true;
    try {
        save();
    } catch (...) {
        m_loaded = false;
        throw;
    }
}

void AgentJournalFile::finishLegacyRecovery(const std::optional<QStringList>& interruptedTaskIds) {
    if (!interruptedTaskIds)
        throw AgentError(AgentError::Code::fileWriteUnknown, QStringLiteral("no list of interrupted hand-offs"));
    RunIdSet tasks;
    for (const QString& id : *interruptedTaskIds) tasks.insert(id.toLower());
    m_journal.interruptedTasks = std::move(tasks);
    m_journal.needsLegacyRecovery.reset();
    try {
        save();
    } catch (...) {
        m_journal.needsLegacyRecovery = true;
        throw;
    }
}

void AgentJournalFile::save() {
    if (!m_loaded) throw AgentError(AgentError::Code::fileReadUnknown, QStringLiteral("the journal was never loaded"));
    m_journal.prune();
    agentfiles::makePrivateFolder(QFileInfo(m_file).absolutePath());
    agentfiles::writePrivateFile(m_journal.encoded(), m_file);
}

}  // namespace qiro
