#pragma once
// The owner's setup can enrol this computer without typing: it leaves a one-time
// code ("enrollment-code") and the server address ("server.txt") in the agent
// folder. This reads the two into a ticket, checks both, and removes the code
// once it was used.
//
// The code file is opened without following a link and without blocking, and
// checked on that descriptor (regular file, mode exactly 0600, at most 4,096
// bytes), so nothing can be swapped in between the check and the read.

#include <QString>

#include <optional>

namespace qiro {

class AgentOwnerEnrollmentFile {
public:
    struct Ticket {
        QString endpoint;  // "server.txt" exactly as read
        QString code;      // "enrollment-code" trimmed of white space and line breaks
        friend bool operator==(const Ticket&, const Ticket&) = default;
    };

    static constexpr qint64 kMaxCodeFileBytes = 4096;

    explicit AgentOwnerEnrollmentFile(QString directory) : m_directory(std::move(directory)) {}
    const QString& directory() const { return m_directory; }

    // None when there is no code file. Throws AgentError: noPermissionsToReadFile
    // for a link, FIFO, folder, other mode or size; cannotParseResponse for a bad
    // code or address; a file error when either file cannot be read.
    std::optional<Ticket> readTicket() const;

    // Removes the code file when the folder still holds this same ticket (a newer
    // code left meanwhile stays). Throws what `readTicket` throws, or the removal's error.
    void consume(const QString& endpoint, const QString& code) const;

    static bool isValidCode(const QString& code);

private:
    QString m_directory;
};

}  // namespace qiro
