#include "QiroCore/Persistence/Files/FileSync.h"

#include "QiroCore/Persistence/SQLiteError.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace qiro {

void syncPath(const QString& path, SyncKind kind) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SQLiteError::fromErrno(errno, path);
    // On Linux fsync is the strongest flush there is and also what makes a
    // folder's entries durable, so both kinds come to the same call.
    (void)kind;
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) throw SQLiteError::fromErrno(error, path);
}

}  // namespace qiro
