#pragma once
// File steps shared by the hand-off files (journal, device key, server address).
// They live in owner-only folders (0700) as owner-only files (0600), written
// atomically. Every failure is an AgentError.

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace qiro::agentfiles {

// Creates the folder and its missing parents; folders made here get exactly 0700
// whatever the umask, existing ones are left as they are.
void makePrivateFolder(const QString& folder);

// Writes the bytes into a new file created 0600 beside `path`, syncs it, renames
// it over `path` and syncs the folder, so a reader sees the old or the new file.
void writePrivateFile(const QByteArray& bytes, const QString& path);

// The whole file; a missing file throws AgentError(fileReadNoSuchFile).
QByteArray readFile(const QString& path);

// A file opened for reading without blocking (a FIFO cannot hang the caller),
// with what fstat says of that very descriptor. Closed when it goes.
struct OpenedFile {
    int fd = -1;
    struct stat info {};
    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();
};
// Throws AgentError::fromErrno for the open or the fstat (systemError() holds errno).
void openForReading(OpenedFile& file, const QString& path, bool followLinks);

// A small regular file, opened without blocking (a FIFO cannot hang the caller).
// Anything but a regular file, or more than `maxBytes`, throws AgentError(fileReadUnknown).
QByteArray readSmallRegularFile(const QString& path, qint64 maxBytes);
// The most a server address file may hold: far beyond any address; keeps a stray large file out of memory.
inline constexpr qint64 kMaxAddressBytes = 64 * 1024;

// Reads at most `maxBytes` from an open descriptor; throws AgentError.
QByteArray readUpTo(int fd, qint64 maxBytes, const QString& path);

// Decodes UTF-8 strictly: nullopt for bytes that are not UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes);

}  // namespace qiro::agentfiles
