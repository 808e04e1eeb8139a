// Bringing back a recovery file of an earlier run: finding the files, checking
// the file as an import is checked, merging what it kept over the store's rows
// (RecoveredChanges.h) after a safety backup, and marking a file brought back
// once its rows are saved. A file that fails the checks is refused whole and
// left where it is.

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/RecoveredChanges.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace qiro {

namespace {

const QString kUnreadable = QStringLiteral("Qiro couldn't read the file with the changes it kept.");
const QString kDamaged =
    QStringLiteral("The file with the changes Qiro kept is damaged, so nothing was brought back.");

// What an import checks (every link resolves inside the file, no duplicate
// ids, no parent loops), and the one Inbox of a whole document: a recovery
// file is the store's own document, so its Inbox is the store's, by its
// fixed id, and no other project is one.
void validateRecovered(const Snapshot& recovered) {
    try {
        DataPortability::validate(recovered);
    } catch (const Error& e) {
        throw PortabilityError(kDamaged, e.detail().isEmpty() ? e.userMessage() : e.detail());
    }
    for (const Project& p : recovered.projects) {
        if (p.isInbox != (p.id == Project::inboxID()))
            throw PortabilityError(kDamaged, QStringLiteral("a second Inbox: ") + p.id.toString(QUuid::WithoutBraces));
    }
}

}  // namespace

QStringList Store::recoveryFiles() const {
    if (!m_fileURL)
        return {};
    const QFileInfo store(*m_fileURL);
    // "<store file>.recovered-<seconds>.<micro>-<UUID>.json", as recoveryFile() names them.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(store.fileName()) +
                                     QStringLiteral("\\.recovered-([0-9]+\\.[0-9]{6})-[0-9A-F-]{36}\\.json$"));
    QList<std::pair<double, QString>> found;
    for (const QString& name : store.dir().entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = store.dir().filePath(name);
        if (path == m_recoveryFile)
            continue;  // this run's own
        found.append({match.captured(1).toDouble(), path});
    }
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto& [stamp, path] : found)
        paths << path;
    return paths;
}

Store::SaveOutcome Store::bringBack(const QString& recoveryFile) {
    requireMainThread();
    if (m_savingDisabled)
        throw PortabilityError(m_storageError ? m_storageError->message : PortabilityError::kSavingPaused);
    QFile file(recoveryFile);
    if (!file.open(QIODevice::ReadOnly))
        throw PortabilityError(kUnreadable, recoveryFile + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PortabilityError(kUnreadable, recoveryFile + QStringLiteral(": ") + file.errorString());
    Snapshot recovered;
    try {
        recovered = DataPortability::read(bytes);
    } catch (const Error& e) {
        throw PortabilityError(kUnreadable, e.detail().isEmpty() ? e.userMessage() : e.detail());
    }
    // Everything that can fail without changing anything comes first.
    validateRecovered(recovered);
    backupNow();

    Snapshot merged = withRecoveredRows(m_snapshot, recovered);
    LabelRegistry registry;
    registry.merge(merged.labels);
    canonicalizeTaskLabels(registry, merged.tasks);
    merged.labels = registry.names;
    replaceDocument(std::move(merged));
    if (m_onChange)
        m_onChange();
    const SaveOutcome outcome = save();
    if (outcome == SaveOutcome::written) {
        QString done = recoveryFile;
        done.chop(int(QStringLiteral(".json").size()));
        done += QStringLiteral(".brought-back.json");
        if (!QFile::rename(recoveryFile, done))
            qCWarning(lcStore) << "brought back, but not renamed:" << recoveryFile;
    }
    return outcome;
}

}  // namespace qiro
