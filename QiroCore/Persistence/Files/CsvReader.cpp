#include "QiroCore/Persistence/Files/CsvReader.h"

#include <QStringDecoder>

#include <algorithm>

namespace qiro {

namespace {

// Text is decoded about this many bytes at a time.
constexpr qsizetype kSlice = 1 << 20;

const QString kNotUtf8 = QStringLiteral("This CSV file isn't UTF-8 text, so Kiv can't read it.");

}  // namespace

void readCsv(const QByteArray& bytes, const std::function<void(CsvRecord&&, qsizetype)>& take) {
    QByteArrayView data(bytes);
    // The file's own byte-order mark goes; a U+FEFF after it is the first field's.
    const qsizetype skipped = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    data = data.sliced(skipped);
    if (data.contains('\0'))
        throw CsvError(QStringLiteral("This file isn't a CSV text file."), QStringLiteral("NUL byte"));
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);

    CsvRecord record;
    QString field;
    bool quoted = false;        // inside a quoted field
    bool fieldStarted = false;  // the record has at least one character or separator
    bool quoteEnds = false;     // a quote inside a quoted field: its end, or the first of a doubled one
    bool afterCR = false;       // the last character was a CR that ended a record
    int line = 1;
    int quoteLine = 0;
    qsizetype read = skipped;
    record.line = 1;
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    auto endRecord = [&](int nextLine) {
        if (fieldStarted || !field.isEmpty() || !record.fields.isEmpty()) {
            endField();
            take(std::move(record), read);
        }
        record = CsvRecord{};
        record.line = nextLine;
        fieldStarted = false;
    };
    auto readChar = [&](QChar c) {
        if (afterCR) {
            afterCR = false;
            if (c == QLatin1Char('\n'))
                return;  // the LF of a CRLF
        }
        if (quoted) {
            if (quoteEnds) {
                quoteEnds = false;
                if (c == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    return;
                }
                quoted = false;  // the quote closed the field: `c` is read outside it
            } else if (c == QLatin1Char('"')) {
                quoteEnds = true;
                return;
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
                return;
            }
        }
        switch (c.unicode()) {
        case '"':
            if (field.isEmpty()) {
                quoted = true;
                quoteLine = line;
            } else {
                field += c;
            }
            fieldStarted = true;
            break;
        case ',':
            endField();
            fieldStarted = true;
            break;
        case '\r':
            afterCR = true;
            Q_FALLTHROUGH();
        case '\n':
            ++line;
            endRecord(line);
            break;
        default:
            field += c;
            fieldStarted = true;
        }
    };

    for (qsizetype at = 0; at < data.size();) {
        // Slices end where a character begins, so each decodes on its own.
        qsizetype end = std::min(at + kSlice, data.size());
        for (int back = 0; back < 4 && end < data.size() && (quint8(data[end]) & 0xC0) == 0x80; ++back)
            --end;
        const QString text = decoder.decode(data.sliced(at, end - at));
        if (decoder.hasError())
            throw CsvError(kNotUtf8, QStringLiteral("invalid UTF-8"));
        read = skipped + end;
        at = end;
        for (const QChar c : text)
            readChar(c);
    }
    if (quoteEnds)
        quoted = false;
    if (quoted)
        throw CsvError(QStringLiteral("This CSV file ends inside a quoted field, so it seems to be cut off."),
                       QStringLiteral("quote opened on line %1 never closes").arg(quoteLine));
    endRecord(line);
}

QList<CsvRecord> readCsv(const QByteArray& bytes) {
    QList<CsvRecord> records;
    readCsv(bytes, [&](CsvRecord&& record, qsizetype) { records.append(std::move(record)); });
    return records;
}

}  // namespace qiro
