#pragma once
// The errors of the store file.
//
// SQLiteError carries SQLite's own message (`description`, also the log detail)
// and the extended result code it came with; the sentence shown to the user is
// chosen from that code in one place (`userSentenceFor`), so no caller words a
// SQLite failure on its own. Failures of system calls on the store's files
// (errno) are mapped by the same table.
//
// CorruptDataError is the read failure of data that is present but malformed: a
// schema version the program does not know, a missing owner, a required column
// that is NULL, a JSON column that does not decode.

#include "QiroCore/Foundation/Error.h"

namespace qiro {

class SQLiteError : public Error {
public:
    // `resultCode` is SQLite's extended result code; SQLITE_ERROR for the fixed
    // messages of the connection layer.
    explicit SQLiteError(const QString& description, int resultCode = 1 /* SQLITE_ERROR */);

    // A failed system call on a store file: the system's text for `errorNumber`.
    static SQLiteError fromErrno(int errorNumber, const QString& what);

    const QString& description() const { return detail(); }
    int resultCode() const { return m_resultCode; }

    static QString userSentenceFor(int resultCode);
    static QString userSentenceForErrno(int errorNumber);

private:
    SQLiteError(const QString& userSentence, const QString& description, int resultCode);
    int m_resultCode;
};

class CorruptDataError : public Error {
public:
    explicit CorruptDataError(const QString& detail = {});
};

}  // namespace qiro
