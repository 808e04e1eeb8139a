#include "QiroCore/Store/PendingCompletionJournal.h"

#include "QiroCore/Foundation/Error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qiro {

namespace {

const QString kJournalExtension = QStringLiteral("pending-completions.json");

class FileCompletionJournal final : public PendingCompletionJournal {
public:
    explicit FileCompletionJournal(std::shared_ptr<StoreFileSystem> files) : m_files(std::move(files)) {}

    QList<JournaledCompletion> read(const QString& storeFile) override {
        QFile file(fileFor(storeFile));
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Kiv couldn't read the completions that were still pending."),
                        file.errorString());
        const QByteArray bytes = file.readAll();
        const Json array = parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!array.is_array())
            throw JsonError("", "expected an array");
        QList<JournaledCompletion> entries;
        std::size_t i = 0;
        for (const Json& e : array)
            entries.append(JournaledCompletion::fromJson(e, indexPath("", i++)));
        return entries;
    }

    void write(const QString& storeFile, const QList<JournaledCompletion>& entries) override {
        const QString path = fileFor(storeFile);
        if (entries.isEmpty()) {
            if (QFile::exists(path) && !QFile::remove(path))
                throw Error(QStringLiteral("Kiv couldn't clear the pending completions."), path);
            return;
        }
        Json array = Json::array();
        for (const JournaledCompletion& e : entries)
            array.push_back(e.toJson());
        m_files->writeFile(path, QByteArray::fromStdString(writeJson(array)));
    }

private:
    std::shared_ptr<StoreFileSystem> m_files;
};

}  // namespace

Json JournaledCompletion::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["at"] = dateToJson(at);
    if (due)
        o["due"] = dateToJson(*due);
    return o;
}

JournaledCompletion JournaledCompletion::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    return JournaledCompletion{o.uuid("id"), o.date("at"), o.optDate("due")};
}

QString PendingCompletionJournal::fileFor(const QString& storeFile) {
    const QFileInfo info(storeFile);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? storeFile + QLatin1Char('.')
                                          : storeFile.left(storeFile.size() - suffix.size());
    return base + kJournalExtension;
}

void JournalTracker::known(QList<JournaledCompletion> entries) {
    m_onDisk = entries;
    m_intended = std::move(entries);
}

quint64 JournalTracker::handed(QList<JournaledCompletion> entries) {
    const quint64 ticket = ++m_nextTicket;
    m_inFlight.append({ticket, entries});
    m_intended = std::move(entries);
    return ticket;
}

void JournalTracker::finished(quint64 ticket, bool written) {
    for (qsizetype i = 0; i < m_inFlight.size(); ++i) {
        if (m_inFlight.at(i).first != ticket)
            continue;
        if (written)
            m_onDisk = m_inFlight.at(i).second;
        m_inFlight.removeAt(i);
        return;
    }
}

bool JournalTracker::mayHold(const QUuid& taskID) const {
    const auto names = [&](const QList<JournaledCompletion>& entries) {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&](const JournaledCompletion& e) { return e.id == taskID; });
    };
    if (names(m_onDisk))
        return true;
    return std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), [&](const auto& w) { return names(w.second); });
}

bool JournalTracker::mayHoldAny(const QSet<QUuid>& taskIDs) const {
    const auto names = [&](const QList<JournaledCompletion>& entries) {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&](const JournaledCompletion& e) { return taskIDs.contains(e.id); });
    };
    if (names(m_onDisk))
        return true;
    return std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), [&](const auto& w) { return names(w.second); });
}

std::shared_ptr<PendingCompletionJournal> PendingCompletionJournal::live(std::shared_ptr<StoreFileSystem> files) {
    return std::make_shared<FileCompletionJournal>(files ? std::move(files) : StoreFileSystem::live());
}

}  // namespace qiro
