#include "QiroCore/Persistence/Files/ImportPreparation.h"

#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/Files/TodoistCSVPreview.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace qiro {

namespace {

// Shares of the whole preparation: reading the bytes, then parsing them
// (both measured as they go), then decoding and making the copies.
constexpr double kReadShare = 0.1;
constexpr double kParseShare = 0.55;
constexpr double kDecodeShare = 0.2;
constexpr qsizetype kChunk = qsizetype(4) << 20;

QString quoted(const QString& name) {
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

QByteArray readAll(const QString& path, ImportProgress& progress) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file %1 couldn't be opened: %2.").arg(quoted(name), file.errorString()));
    const qint64 size = file.size();
    QByteArray bytes;
    // A device or pipe reports no size: it is read as it comes.
    if (size > 0)
        bytes.reserve(size);
    for (;;) {
        progress.check();
        const QByteArray chunk = file.read(kChunk);
        if (file.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("The file %1 couldn't be read: %2.").arg(quoted(name), file.errorString()));
        if (chunk.isEmpty())
            break;
        bytes.append(chunk);
        if (size > 0)
            progress.advance(ImportProgress::Phase::reading, kReadShare * std::min(1.0, double(bytes.size()) / double(size)));
    }
    return bytes;
}

// The bytes one at a time to the JSON parser, counting them: every mebibyte
// the progress moves on and a request to stop is honoured.
class CountingBytes {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingBytes(const char* at, const char* begin, qsizetype size, ImportProgress* progress)
        : m_at(at), m_begin(begin), m_size(size), m_progress(progress) {}

    reference operator*() const { return *m_at; }
    CountingBytes& operator++() {
        ++m_at;
        if (((m_at - m_begin) & 0xFFFFF) == 0)
            tick();
        return *this;
    }
    CountingBytes operator++(int) {
        CountingBytes before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CountingBytes& a, const CountingBytes& b) { return a.m_at == b.m_at; }
    friend bool operator!=(const CountingBytes& a, const CountingBytes& b) { return a.m_at != b.m_at; }

private:
    void tick() const {
        m_progress->check();
        m_progress->advance(ImportProgress::Phase::reading,
                            kReadShare + kParseShare * double(m_at - m_begin) / double(std::max<qsizetype>(1, m_size)));
    }

    const char* m_at;
    const char* m_begin;
    qsizetype m_size;
    ImportProgress* m_progress;
};

Snapshot readDocument(QByteArray bytes, ImportProgress& progress) {
    Json root;
    {
        const char* begin = bytes.constData();
        const qsizetype size = bytes.size();
        try {
            root = Json::parse(CountingBytes(begin, begin, size, &progress),
                               CountingBytes(begin + size, begin, size, &progress));
        } catch (const Json::exception& e) {
            throw PortabilityError(PortabilityError::kUnsupportedFile, QString::fromStdString(e.what()));
        }
    }
    bytes = QByteArray();  // parsed: the text is not needed again
    progress.check();
    progress.advance(ImportProgress::Phase::checking, kReadShare + kParseShare);
    try {
        return DataPortability::readParsed(root);
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw DocumentCorruptError(QString::fromStdString(e.what()));
    }
}

}  // namespace

void ImportProgress::check() const {
    if (cancelled.load(std::memory_order_relaxed))
        throw ImportCancelled();
}

void ImportProgress::advance(Phase to, double fraction) {
    phase.store(int(to), std::memory_order_relaxed);
    permille.store(int(std::clamp(fraction, 0.0, 1.0) * 1000), std::memory_order_relaxed);
}

PreparedImport prepareImport(const QString& path, bool csv, Instant now, const CivilCalendar& calendar,
                             ImportProgress& progress) {
    progress.advance(ImportProgress::Phase::reading, 0);
    QByteArray bytes = readAll(path, progress);
    PreparedImport prepared;
    Snapshot document;
    if (csv) {
        const qsizetype size = std::max<qsizetype>(1, bytes.size());
        qsizetype records = 0;
        TodoistCSVPreview preview = TodoistCSVPreview::parse(
            bytes, QFileInfo(path).completeBaseName(), now, calendar, [&](qsizetype read) {
                if ((++records & 0x3FF) != 0)
                    return;
                progress.check();
                progress.advance(ImportProgress::Phase::reading,
                                 kReadShare + (kParseShare + kDecodeShare) * double(read) / double(size));
            });
        bytes = QByteArray();
        document = std::move(preview.snapshot);
        prepared.warnings = std::move(preview.warnings);
    } else {
        document = readDocument(std::move(bytes), progress);
    }
    progress.check();
    progress.advance(ImportProgress::Phase::preparing, kReadShare + kParseShare + kDecodeShare);
    prepared.tasks = document.tasks.size();
    prepared.projects = document.projects.size();
    DataPortability::Copies copies = DataPortability::importCopies(std::move(document));
    progress.check();
    prepared.copies = std::move(copies.snapshot);
    prepared.warnings += copies.warnings;
    progress.advance(ImportProgress::Phase::preparing, 1);
    return prepared;
}

}  // namespace qiro
