#include "QiroCore/Persistence/Files/LocalBackups.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace qiro::LocalBackups {

namespace {

void requirePermitted(const QString& storeFile) {
    if (!TestDataIsolation::permits(storeFile))
        throw Error(QStringLiteral("Kiv can't write backups here."),
                    QStringLiteral("backups refused outside the isolated test folder: ") + storeFile);
}

struct Entry {
    QString name;
    Instant time;
};

// The backups in the folder, in name order, newest first.
QList<Entry> entries(const QString& folderPath) {
    namespace fs = std::filesystem;
    const fs::path path(QFile::encodeName(folderPath).toStdString());
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return {};
    QList<Entry> found;
    fs::directory_iterator it(path, error);
    if (error) throw SQLiteError::fromErrno(error.value(), folderPath);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) throw SQLiteError::fromErrno(error.value(), folderPath);
        const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        if (const std::optional<Instant> time = stamp(name)) found.append(Entry{name, *time});
    }
    if (error) throw SQLiteError::fromErrno(error.value(), folderPath);
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name > b.name; });
    return found;
}

}  // namespace

QString folder(const QString& storeFile) {
    return StoreFileNames::replacingExtension(storeFile, QStringLiteral("backups"));
}

QString newName(Instant time) {
    return QString::asprintf("%020.6f", time.unixSeconds()) + QLatin1Char('-') + uuidString(QUuid::createUuid()) +
           QStringLiteral(".json");
}

std::optional<Instant> stamp(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(-?[0-9]+\\.[0-9]{6})-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.json$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch() || match.capturedLength(1) < 20) return std::nullopt;
    bool ok = false;
    const double unix = match.captured(1).toDouble(&ok);
    if (!ok) return std::nullopt;
    return Instant::fromUnix(unix);
}

QStringList list(const QString& storeFile) {
    requirePermitted(storeFile);
    const QString path = folder(storeFile);
    QStringList paths;
    for (const Entry& e : entries(path)) paths.append(path + QLatin1Char('/') + e.name);
    return paths;
}

QString write(const QByteArray& content, const QString& storeFile, Instant time) {
    requirePermitted(storeFile);
    const QString path = folder(storeFile);
    StoreFolderAccess::createPrivateFolder(path);
    const QString name = newName(time);
    const QString file = path + QLatin1Char('/') + name;
    StoreStorage::writeAtomically(content, file);

    // Keep the newest by stamp, but rank backups from the future below every
    // other one: their stamps say nothing about when they were written.
    QList<Entry> others;
    for (Entry& e : entries(path)) {
        if (e.name != name) others.append(std::move(e));
    }
    std::stable_partition(others.begin(), others.end(), [&](const Entry& e) { return e.time <= time; });
    for (qsizetype i = kLimit - 1; i < others.size(); ++i) {
        const QString doomed = path + QLatin1Char('/') + others.at(i).name;
        if (::unlink(QFile::encodeName(doomed).constData()) != 0 && errno != ENOENT)
            throw SQLiteError::fromErrno(errno, doomed);
    }
    return file;
}

bool writeIfDue(const Snapshot& snapshot, const QString& storeFile, Instant now,
                const std::function<QByteArray(const Snapshot&)>& encode) {
    requirePermitted(storeFile);
    std::optional<Instant> newest;
    for (const Entry& e : entries(folder(storeFile))) {
        if (e.time <= now) {
            newest = e.time;
            break;  // newest first
        }
    }
    if (newest && now.secondsSince(*newest) < kInterval) return false;
    write(encode(snapshot), storeFile, now);
    return true;
}

}  // namespace qiro::LocalBackups
