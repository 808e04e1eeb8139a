#include "QiroCore/Persistence/Files/CsvReader.h"

#include <QStringDecoder>

namespace qiro {

QList<CsvRecord> readCsv(const QByteArray& bytes) {
    QByteArrayView data(bytes);
    // The file's own byte-order mark goes; a U+FEFF after it is the first field's.
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    if (data.contains('\0'))
        throw CsvError(QStringLiteral("This file isn't a CSV text file."), QStringLiteral("NUL byte"));
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        throw CsvError(QStringLiteral("This CSV file isn't UTF-8 text, so Kiv can't read it."),
                       QStringLiteral("invalid UTF-8"));

    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;        // inside a quoted field
    bool fieldStarted = false;  // the record has at least one character or separator
    int line = 1;
    int quoteLine = 0;
    record.line = 1;
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    auto endRecord = [&](int nextLine) {
        if (fieldStarted || !field.isEmpty() || !record.fields.isEmpty()) {
            endField();
            records.append(std::move(record));
        }
        record = CsvRecord{};
        record.line = nextLine;
        fieldStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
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
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
                Q_FALLTHROUGH();
            case '\n':
                ++line;
                endRecord(line);
                break;
            default:
                field += c;
                fieldStarted = true;
        }
    }
    if (quoted)
        throw CsvError(QStringLiteral("This CSV file ends inside a quoted field, so it seems to be cut off."),
                       QStringLiteral("quote opened on line %1 never closes").arg(quoteLine));
    endRecord(line);
    return records;
}

}  // namespace qiro
