#include "QiroCore/Persistence/Files/PendingCompletionJournal.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/Files/FileSync.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreStorage.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>

namespace qiro::PendingCompletionJournal {

QString path(const QString& storeFile) {
    return StoreFileNames::replacingExtension(StoreFileNames::jsonSource(storeFile),
                                              QStringLiteral("pending-completions.json"));
}

void write(const QList<JournaledCompletion>& records, const QString& storeFile) {
    const QString file = path(storeFile);
    const QString folder = QFileInfo(file).absolutePath();
    if (records.isEmpty()) {
        const QByteArray native = QFile::encodeName(file);
        if (::unlink(native.constData()) != 0) {
            if (errno == ENOENT) return;
            throw SQLiteError::fromErrno(errno, file);
        }
        syncPath(folder, SyncKind::plain);
        return;
    }
    Json array = Json::array();
    for (const JournaledCompletion& r : records) {
        Json o = Json::object();
        o["id"] = uuidToJson(r.id);
        o["at"] = dateToJson(r.at);
        if (r.due) o["due"] = dateToJson(*r.due);
        array.push_back(std::move(o));
    }
    StoreStorage::writeAtomically(QByteArray::fromStdString(writeJson(array)), file);
    syncPath(file, SyncKind::full);
    syncPath(folder, SyncKind::plain);
}

QList<JournaledCompletion> read(const QString& storeFile) {
    const QString file = path(storeFile);
    QFile in(file);
    if (!in.exists()) return {};
    if (!in.open(QIODevice::ReadOnly)) throw SQLiteError::fromErrno(EACCES, file);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) throw SQLiteError::fromErrno(EIO, file);
    try {
        const Json root = parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!root.is_array()) throw JsonError("", "not an array");
        QList<JournaledCompletion> records;
        for (std::size_t i = 0; i < root.size(); ++i) {
            const JsonObject o(root[i], indexPath("", i));
            records.append(JournaledCompletion{
                o.uuid("id"), Instant{o.number("at")},
                o.optNumber("due") ? std::optional<Instant>(Instant{*o.optNumber("due")}) : std::nullopt});
        }
        return records;
    } catch (const JsonError& e) {
        throw Error(QStringLiteral("Kiv couldn't read the completions it kept for the next start."),
                    QStringLiteral("%1: %2").arg(file, QString::fromStdString(e.what())));
    }
}

}  // namespace qiro::PendingCompletionJournal
