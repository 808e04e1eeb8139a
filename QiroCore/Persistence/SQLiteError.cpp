#include "QiroCore/Persistence/SQLiteError.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace qiro {

namespace {

const QString kDiskFull = QStringLiteral("The disk is full, so the store file couldn't be written.");
const QString kDiskError = QStringLiteral("The store file couldn't be read or written because of a disk error.");
const QString kDamaged = QStringLiteral("The store file is damaged and can't be read.");
const QString kBusy = QStringLiteral("The store file is in use by another program; try again in a moment.");
const QString kNoAccess = QStringLiteral("The store file can't be opened; check the permissions of its folder.");
const QString kConflict = QStringLiteral("The data breaks a rule of the store file, so it wasn't saved.");
const QString kGeneral = QStringLiteral("The store file couldn't be read or written.");

}  // namespace

SQLiteError::SQLiteError(const QString& description, int resultCode)
    : SQLiteError(userSentenceFor(resultCode), description, resultCode) {}

SQLiteError::SQLiteError(const QString& userSentence, const QString& description, int resultCode)
    : Error(userSentence, description), m_resultCode(resultCode) {}

SQLiteError SQLiteError::fromErrno(int errorNumber, const QString& what) {
    const QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    return SQLiteError(userSentenceForErrno(errorNumber), what.isEmpty() ? text : what + QStringLiteral(": ") + text,
                       SQLITE_IOERR);
}

QString SQLiteError::userSentenceFor(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_FULL: return kDiskFull;
    case SQLITE_IOERR: return kDiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kBusy;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return kNoAccess;
    case SQLITE_CONSTRAINT: return kConflict;
    default: return kGeneral;
    }
}

QString SQLiteError::userSentenceForErrno(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kNoAccess;
    case EIO: return kDiskError;
    default: return kGeneral;
    }
}

CorruptDataError::CorruptDataError(const QString& detail) : Error(kDamaged, detail) {}

}  // namespace qiro
