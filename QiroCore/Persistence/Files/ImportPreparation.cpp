#include "QiroCore/Persistence/Files/ImportPreparation.h"

#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/Files/TodoistCSVPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

// Shares of the whole preparation: reading the bytes, then parsing them
// (both measured as they go), then decoding and making the copies.
constexpr double kReadShare = 0.1;
constexpr double kParseShare = 0.55;
constexpr double kDecodeShare = 0.2;
constexpr qsizetype kChunk = qsizetype(4) << 20;

// Files above this are refused before anything is read: the largest real
// exports and CSVs are tens of megabytes.
constexpr qint64 kLargestFile = qint64(1) << 30;

// Reads the chosen file whole. It is opened without blocking and without
// following into anything but a regular file (a named pipe or a device
// would hold the reading for good or never end), and read to its size.
QByteArray readAll(const QString& path, ImportProgress& progress) {
    const QString name = QFileInfo(path).fileName();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("The file %1 couldn't be opened: %2.")
                        .arg(quoted(name), QString::fromLocal8Bit(std::strerror(errno))));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw Error(QStringLiteral("%1 isn't a regular file, so Kiv can't import it.").arg(quoted(name)));
    if (info.st_size > kLargestFile)
        throw Error(QStringLiteral("The file %1 is larger than 1 GB, too large to import.").arg(quoted(name)));
    const qsizetype size = qsizetype(info.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < size) {
        progress.check();
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(std::min<qsizetype>(kChunk, size - got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(QStringLiteral("The file %1 couldn't be read: %2.")
                            .arg(quoted(name), QString::fromLocal8Bit(std::strerror(errno))));
        if (n == 0)
            break;  // shorter than it was a moment ago
        got += n;
        progress.advance(ImportProgress::Phase::reading, kReadShare * double(got) / double(size));
    }
    bytes.truncate(got);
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
    DataPortability::Copies copies = DataPortability::importCopies(std::move(document));
    progress.check();
    prepared.copies = std::move(copies.snapshot);
    // The projects the question counts are those the copies bring (an empty
    // Inbox brings none).
    prepared.projects = prepared.copies.projects.size();
    prepared.warnings += copies.warnings;
    progress.advance(ImportProgress::Phase::preparing, 1);
    return prepared;
}

}  // namespace qiro
