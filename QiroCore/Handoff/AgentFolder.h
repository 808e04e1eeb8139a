#pragma once
// The agent folder "Qiro/Agent" under the per-user data folder (whatever
// QIRO_STORE says), and the saved server address "server.txt" in it.
//
// Files of the folder: "server.txt", "device.json", "runs-v2.json", "runs.json"
// and the owner's "enrollment-code". The folder is made 0700, the files 0600.

#include <QString>

#include <optional>

namespace qiro {

struct AgentFolder {
    static inline const QString serverFileName = QStringLiteral("server.txt");
    static inline const QString keyFileName = QStringLiteral("device.json");
    static inline const QString journalFileName = QStringLiteral("runs-v2.json");
    static inline const QString legacyJournalFileName = QStringLiteral("runs.json");
    static inline const QString enrollmentCodeFileName = QStringLiteral("enrollment-code");
    // Overrides the saved address; present but empty still counts.
    static constexpr const char* kAddressVariable = "QIRO_AGENT_URL";

    // The owner's real agent folder. Ends the process under test data isolation
    // (tests pass their own folder); throws qiro::Error without a home folder.
    static QString path();
    // "Qiro/Agent" inside the given data folder.
    static QString inDataFolder(const QString& dataFolder);
    static QString serverAddressFile();

    // The saved address exactly as stored (nothing trimmed), or none when the file
    // is missing, unreadable or not UTF-8. `folder` none means the real folder.
    static std::optional<QString> readServerAddress(const std::optional<QString>& folder = {});
    // Writes "server.txt" atomically (0600; folder made 0700). Throws AgentError.
    static void writeServerAddress(const QString& address, const std::optional<QString>& folder = {});

    // The address to start with: QIRO_AGENT_URL when set (even empty), else the saved one.
    static std::optional<QString> startUpAddress(const std::optional<QString>& saved);
};

}  // namespace qiro
