// Creating the store: loading the file on the writer queue, the recovery of an
// unreadable or damaged file, the Inbox repair and the label pass.

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

QString openCopiedMessage(const QString& copyName) {
    return QStringLiteral("Kiv couldn't open your saved tasks. The original file is unchanged, and a copy was kept "
                          "beside it as ") +
           copyName + QStringLiteral(". Saving is paused.");
}

const QString kOpenNoCopyMessage = QStringLiteral(
    "Kiv couldn't open your saved tasks or make a safety copy. The original file is unchanged. Saving is paused. "
    "Check the file's permissions and available space before reopening Kiv.");

// When there was no file to open, nothing is unchanged and nothing is copied.
const QString kCreateFailedMessage = QStringLiteral(
    "Kiv couldn't create a file for your tasks. Saving is paused. Check the folder's permissions and available "
    "space before reopening Kiv.");

const QString kReadOnlyMessage = QStringLiteral(
    "Kiv opened your saved tasks read-only because their folder or file can't be written. The original file is "
    "unchanged. Saving is paused. Check the permissions before reopening Kiv.");

}  // namespace

void Store::open() {
    if (m_fileURL) {
        const QString file = *m_fileURL;
        if (!m_opener || !m_opener->permits(file))
            throw Error(QStringLiteral("Kiv can't open this task file here."),
                        QStringLiteral("store file refused by test-data isolation: ") + file);
        std::optional<LoadedStore> loaded;
        std::optional<QString> refusal;
        try {
            const CivilCalendar calendar = m_calendar;  // the queue gets its own copy
            std::shared_ptr<StoreOpener> opener = m_opener;
            loaded = writerSync([&] { return opener->open(file, calendar); });
        } catch (const StoreRefusedError& e) {
            qCWarning(lcStore) << "store file refused:" << e.detail();
            refusal = e.userMessage();
        } catch (const JsonError& e) {
            qCWarning(lcStore) << "store file could not be decoded:" << e.what();
        } catch (const Error& e) {
            qCWarning(lcStore) << "store file could not be opened:" << e.detail();
        } catch (const std::exception& e) {
            qCWarning(lcStore) << "store file could not be opened:" << e.what();
        } catch (...) {
            qCWarning(lcStore) << "store file could not be opened";
        }
        bool usable = false;
        if (refusal) {
            // Nothing was touched there, and nothing will be: no copy, no recovery file.
            m_openRefused = true;
            pauseSavingAfterOpen(*refusal);
            usable = true;
        } else if (loaded) {
            const bool readOnly = loaded->readOnly;
            m_persistence = std::move(loaded->persistence);
            Snapshot document = std::move(loaded->snapshot);
            document.version = Snapshot::kCurrentVersion;
            // Sections keep their stored `isDone`: it is saved and read back by
            // every store format, so it is data, not state of one run.
            usable = repairInbox(document);
            if (usable)
                setSnapshot(std::move(document));
            else
                qCWarning(lcStore) << "store file is damaged: another project holds the Inbox's id";
            if (usable && readOnly)
                pauseSavingAfterOpen(kReadOnlyMessage);
        }
        if (!usable)
            recoverFromUnreadable();
    }
    ensureInbox();
    canonicalizeLabels();
    rebuildIndex();
    // What the file holds, as far as this run knows: what later changes are
    // measured against when they cannot be written.
    m_written = m_snapshot;
}

void Store::pauseSavingAfterOpen(const QString& message) {
    setSavingDisabled(true);
    m_openError = StorageError{StorageProblem::openFailed, message};
    setStorageError(m_openError);
}

void Store::recoverFromUnreadable() {
    const QString file = *m_fileURL;
    std::shared_ptr<StoreFileSystem> files = m_files;
    enum class Kept { copy, noCopy, noFile };
    Kept kept = Kept::noCopy;
    QString copy;
    try {
        kept = writerSync([&] {
            const QString sqlite = StorePersistence::sqliteURL(file);
            const QString source = files->exists(file) ? file : sqlite;
            if (!files->exists(source)) return Kept::noFile;
            // The copy keeps the kind of file it is: a database copy named .json
            // would be taken for a store document.
            const bool database = source == sqlite;
            copy = source + QStringLiteral(".unreadable-") + fileStamp() +
                   (database ? QStringLiteral(".sqlite") : QStringLiteral(".json"));
            if (!files->copyFile(source, copy)) return Kept::noCopy;
            // A database's latest commits may still sit in its write-ahead log or
            // rollback journal: keep them beside the copy, under the names SQLite
            // looks for, so the copy holds everything the original did.
            for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
                if (files->exists(source + suffix) && !files->copyFile(source + suffix, copy + suffix))
                    return Kept::noCopy;
            }
            return Kept::copy;
        });
    } catch (...) {
        kept = Kept::noCopy;
    }
    switch (kept) {
    case Kept::copy:
        pauseSavingAfterOpen(openCopiedMessage(copy.section(QLatin1Char('/'), -1)));
        break;
    case Kept::noCopy:
        pauseSavingAfterOpen(kOpenNoCopyMessage);
        break;
    case Kept::noFile:
        pauseSavingAfterOpen(kCreateFailedMessage);
        break;
    }
}

bool Store::repairInbox(Snapshot& document) {
    const QUuid& fixed = Project::inboxID();
    qsizetype inbox = -1;
    for (qsizetype i = 0; i < document.projects.size(); ++i) {
        if (document.projects.at(i).isInbox) {
            inbox = i;
            break;
        }
    }
    if (inbox < 0) {
        // A project that holds the Inbox's id without the mark is the Inbox; marking
        // it keeps the Inbox we would add next from sharing its id.
        for (Project& p : document.projects) {
            if (p.id == fixed) {
                p.isInbox = true;
                break;
            }
        }
        return true;
    }
    if (document.projects.at(inbox).id != fixed) {
        for (const Project& p : document.projects) {
            if (p.id == fixed)
                return false;
        }
        const QUuid old = document.projects.at(inbox).id;
        m_replacedInbox = old;
        document.projects[inbox].id = fixed;
        for (Project& p : document.projects) {
            if (p.parentID == old)
                p.parentID = fixed;
        }
        for (qsizetype i = 0; i < document.tasks.size(); ++i) {
            if (document.tasks.at(i).projectID() == old)
                document.tasks[i].setProjectID(fixed);
        }
        for (ProjectSection& s : document.sections) {
            if (s.projectID == old)
                s.projectID = fixed;
        }
        for (CompletionRecord& r : document.completions) {
            if (r.projectID == old)
                r.projectID = fixed;
        }
    }
    // Exactly one Inbox: later marks are plain projects.
    for (qsizetype i = inbox + 1; i < document.projects.size(); ++i) {
        if (document.projects.at(i).isInbox)
            document.projects[i].isInbox = false;
    }
    return true;
}

void Store::ensureInbox() {
    for (const Project& p : m_snapshot.projects) {
        if (p.isInbox)
            return;
    }
    change([](Snapshot& s) {
        s.projects.prepend(
            Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    });
}

void Store::canonicalizeLabels() {
    change([](Snapshot& s) {
        LabelRegistry registry;
        registry.merge(s.labels);
        canonicalizeTaskLabels(registry, s.tasks);
        s.labels = registry.names;
    });
}

}  // namespace qiro
