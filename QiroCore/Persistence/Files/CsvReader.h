#pragma once
// A reader of comma-separated text as spreadsheets and Todoist write it:
// fields separated by ",", records by CRLF or LF (a lone CR too); a field in
// double quotes may hold commas, line breaks and doubled quotes (""). A leading
// UTF-8 byte-order mark is skipped. Outside quotes a quote is kept as text.
//
// Pure and total: every input gives records or one CsvError, never a crash.

#include "QiroCore/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace qiro {

class CsvError : public Error {
public:
    using Error::Error;
};

struct CsvRecord {
    QStringList fields;
    int line = 0;  // 1-based line where the record starts
};

// Hands each record to `take` as it is read, with the number of bytes read so
// far, so a large file is never held as text and records at once (a record
// handed over is the taker's to keep). The text is decoded a slice at a time.
// Throws CsvError for text that is not UTF-8, holds NUL bytes (a binary file)
// or ends inside a quoted field (after the records before it were handed
// over); an exception of `take` ends the reading and passes through.
void readCsv(const QByteArray& bytes, const std::function<void(CsvRecord&& record, qsizetype bytesRead)>& take);

// Every record at once.
QList<CsvRecord> readCsv(const QByteArray& bytes);

}  // namespace qiro
