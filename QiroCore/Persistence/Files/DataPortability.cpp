#include "QiroCore/Persistence/Files/DataPortability.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Snapshot/StoreLimits.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace qiro {

const QString PortabilityError::kUnsupportedFile = QStringLiteral("Choose a supported Kiv export or backup file.");
const QString PortabilityError::kBrokenReferences =
    QStringLiteral("The file has duplicate IDs or missing project, task, or section references.");
const QString PortabilityError::kParentCycle = QStringLiteral("The file contains a task parent cycle.");
const QString PortabilityError::kSeparateExportFile = QStringLiteral("Choose a separate file for the export.");
const QString PortabilityError::kSavingPaused = QStringLiteral("Saving is paused.");
const QString PortabilityError::kNoLocalFile = QStringLiteral("This store has no local file for a safety backup.");

namespace DataPortability {

namespace {

const QString kImportedSuffix = QStringLiteral(" (imported)");

std::optional<QString> limited(const std::optional<QString>& text, int limit) {
    if (!text) return std::nullopt;
    // Cut first, then trim, as when the owner types it.
    const QString cut = text::graphemePrefix(*text, limit).trimmed();
    return cut.isEmpty() ? std::nullopt : std::optional<QString>(cut);
}

[[noreturn]] void brokenReferences(const QString& detail) {
    throw PortabilityError(PortabilityError::kBrokenReferences, detail);
}

}  // namespace

QString uniqueImportedName(const QString& name, QSet<QString>& taken) {
    if (!name.endsWith(kImportedSuffix)) return uniqueName(name, taken);
    const QString base = name.chopped(kImportedSuffix.size());
    QString candidate = name;
    for (qint64 counter = 2; taken.contains(candidate.toCaseFolded()); ++counter)
        candidate = base + QStringLiteral(" (imported ") + QString::number(counter) + QLatin1Char(')');
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

QString uniqueName(const QString& name, QSet<QString>& taken) {
    QString candidate = name;
    // Ends: each candidate differs and only finitely many names are taken.
    for (qint64 counter = 2; taken.contains(candidate.toCaseFolded()); ++counter)
        candidate = name + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')');
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

Snapshot read(const QByteArray& bytes) {
    Json root;
    try {
        root = parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const JsonError& e) {
        throw PortabilityError(PortabilityError::kUnsupportedFile, QString::fromStdString(e.what()));
    }
    return readParsed(root);
}

Snapshot readParsed(const Json& root) {
    if (!root.is_object())
        throw PortabilityError(PortabilityError::kUnsupportedFile, QStringLiteral("the top level is not an object"));
    const auto version = root.find("version");
    const bool integral =
        version != root.end() && version->is_number() && version->get<double>() == std::trunc(version->get<double>());
    if (!integral || version->get<double>() < 1 || version->get<double>() > StoreFormat::kVersion)
        throw PortabilityError(PortabilityError::kUnsupportedFile, QStringLiteral("no version from 1 to 5"));
    if (!root.contains("projects") || !root.contains("tasks"))
        throw PortabilityError(PortabilityError::kUnsupportedFile, QStringLiteral("no projects or tasks"));
    try {
        return StoreFormat::decode(root, false);
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        // The nested records' JSON errors ("Bad date ...") carry no sentence of their own.
        throw DocumentCorruptError(QString::fromStdString(e.what()));
    }
}

void validate(const Snapshot& document) {
    StoreFormat::validateProjectLinks(document.projects);

    QSet<QUuid> projectIDs, taskIDs, sectionIDs;
    projectIDs.reserve(document.projects.size());
    taskIDs.reserve(document.tasks.size());
    sectionIDs.reserve(document.sections.size());
    for (const Project& p : document.projects) projectIDs.insert(p.id);
    for (const TaskItem& t : document.tasks) taskIDs.insert(t.id());
    for (const ProjectSection& s : document.sections) sectionIDs.insert(s.id);
    if (taskIDs.size() != document.tasks.size() || sectionIDs.size() != document.sections.size())
        brokenReferences(QStringLiteral("duplicate task or section ids"));
    // Every link must resolve inside the file; a broken one refuses the whole
    // file before the owner is asked to confirm.
    for (const TaskItem& t : document.tasks) {
        if (!projectIDs.contains(t.projectID())) brokenReferences(QStringLiteral("a task of no project"));
        if (t.parentID() && !taskIDs.contains(*t.parentID())) brokenReferences(QStringLiteral("a subtask of no task"));
        if (t.sectionID() && !sectionIDs.contains(*t.sectionID()))
            brokenReferences(QStringLiteral("a task in no section"));
    }
    for (const ProjectSection& s : document.sections) {
        if (!projectIDs.contains(s.projectID)) brokenReferences(QStringLiteral("a section of no project"));
    }
    for (const Comment& c : document.comments) {
        if (!taskIDs.contains(c.taskID)) brokenReferences(QStringLiteral("a comment of no task"));
    }
    for (const Reminder& r : document.reminders) {
        if (!taskIDs.contains(r.taskID)) brokenReferences(QStringLiteral("a reminder of no task"));
    }

    // No task may be its own ancestor, whichever projects the chain crosses.
    // A task whose chain is known to end is never walked again: linear overall.
    QHash<QUuid, QUuid> parentOf;
    for (const TaskItem& t : document.tasks) {
        if (t.parentID()) parentOf.insert(t.id(), *t.parentID());
    }
    QSet<QUuid> ends;
    ends.reserve(document.tasks.size());
    for (const TaskItem& t : document.tasks) {
        QSet<QUuid> path;
        for (QUuid at = t.id(); !ends.contains(at);) {
            if (path.contains(at)) throw PortabilityError(PortabilityError::kParentCycle);
            path.insert(at);
            const auto up = parentOf.constFind(at);
            if (up == parentOf.constEnd()) break;
            at = up.value();
        }
        ends.unite(path);
    }
}

Copies importCopies(const Snapshot& document) {
    // The copy shares the document's records; each is detached as it changes.
    return importCopies(Snapshot(document));
}

Copies importCopies(Snapshot&& document) {
    validate(document);

    QHash<QUuid, QUuid> parentOf, taskProject, sectionProject;
    taskProject.reserve(document.tasks.size());
    for (const TaskItem& t : document.tasks) {
        if (t.parentID()) parentOf.insert(t.id(), *t.parentID());
        taskProject.insert(t.id(), t.projectID());
    }
    for (const ProjectSection& s : document.sections) sectionProject.insert(s.id, s.projectID);

    // An Inbox that holds nothing arrives as nothing: an empty "Inbox
    // (imported)" beside the store's own Inbox is only clutter. Its history
    // (completions) stays with the store's own Inbox.
    QSet<QUuid> emptyInboxes;
    for (const Project& p : document.projects)
        if (p.isInbox) emptyInboxes.insert(p.id);
    for (const TaskItem& t : document.tasks) emptyInboxes.remove(t.projectID());
    for (const ProjectSection& s : document.sections) emptyInboxes.remove(s.projectID);
    for (const Project& p : document.projects)
        if (p.parentID) emptyInboxes.remove(*p.parentID);

    Copies result;
    Snapshot& copies = result.snapshot;
    copies.version = document.version;
    copies.resetSubtasks = document.resetSubtasks;
    copies.labels = document.labels;
    copies.aboutMe = limited(document.aboutMe, StoreLimits::aboutMe);
    copies.reminderSettings.isEnabled = document.reminderSettings.isEnabled;
    copies.reminderSettings.minutesBefore = document.reminderSettings.minutesBefore;

    QHash<QUuid, QUuid> projectMap, taskMap, sectionMap;
    taskMap.reserve(document.tasks.size());
    for (const Project& p : document.projects) projectMap.insert(p.id, QUuid::createUuid());
    for (const TaskItem& t : document.tasks) taskMap.insert(t.id(), QUuid::createUuid());
    for (const ProjectSection& s : document.sections) sectionMap.insert(s.id, QUuid::createUuid());

    // The store keeps a subtask in its parent's project and a task in a section
    // of its own project: links across projects are dropped, with a warning.
    int droppedParents = 0, droppedSections = 0;
    for (const TaskItem& t : document.tasks) {
        if (t.parentID() && taskProject.value(*t.parentID()) != t.projectID()) {
            parentOf.remove(t.id());
            ++droppedParents;
        }
        if (t.sectionID() && sectionProject.value(*t.sectionID()) != t.projectID()) ++droppedSections;
    }
    taskProject.clear();
    if (droppedParents > 0)
        result.warnings.append(QStringLiteral("%1 subtask links that pointed outside their project were dropped; "
                                              "those tasks were imported at the top level.")
                                   .arg(droppedParents));
    if (droppedSections > 0)
        result.warnings.append(QStringLiteral("%1 section links that pointed outside their project were dropped; "
                                              "those tasks were imported without a section.")
                                   .arg(droppedSections));

    // Copies, in file order. Records are changed where they lie: the
    // document is the caller's no more, so a record it alone holds is not
    // copied again.
    copies.projects.reserve(document.projects.size());
    for (const Project& p : document.projects) {
        if (emptyInboxes.contains(p.id)) continue;
        Project copy = p;
        copy.id = projectMap.value(p.id);
        if (p.parentID) copy.parentID = projectMap.value(*p.parentID);
        copy.isInbox = false;
        copy.name = p.name + kImportedSuffix;
        copy.brief = limited(p.brief, StoreLimits::brief);
        copies.projects.append(std::move(copy));
    }

    for (TaskItem& t : document.tasks) {
        const QUuid id = t.id();
        const QUuid project = t.projectID();
        t.update([&](TaskFields& f) {
            f.id = taskMap.value(id);
            f.projectID = projectMap.value(project);
            const auto parent = parentOf.constFind(id);
            f.parentID = parent == parentOf.constEnd() ? std::nullopt : std::optional<QUuid>(taskMap.value(*parent));
            if (f.sectionID)
                f.sectionID = sectionProject.value(*f.sectionID) == project
                                  ? std::optional<QUuid>(sectionMap.value(*f.sectionID))
                                  : std::nullopt;
            f.setDirectRun(std::nullopt);
            if (!f.completedAt) f.status = TaskStatus::open;
        });
    }
    copies.tasks = std::move(document.tasks);
    parentOf.clear();

    QHash<QUuid, QSet<QString>> sectionNames;
    for (ProjectSection& s : document.sections) {
        const QUuid project = s.projectID;
        s.id = sectionMap.value(s.id);
        s.projectID = projectMap.value(project);
        s.name = uniqueName(s.name, sectionNames[project]);
    }
    copies.sections = std::move(document.sections);
    for (Comment& c : document.comments) {
        c.id = QUuid::createUuid();
        c.taskID = taskMap.value(c.taskID);
    }
    copies.comments = std::move(document.comments);
    for (Reminder& r : document.reminders) {
        r.id = QUuid::createUuid();
        r.taskID = taskMap.value(r.taskID);
    }
    copies.reminders = std::move(document.reminders);
    const std::optional<QUuid> firstProject =
        copies.projects.isEmpty() ? std::nullopt : std::optional<QUuid>(copies.projects.first().id);
    for (CompletionRecord& r : document.completions) {
        r.id = QUuid::createUuid();
        r.taskID = taskMap.value(r.taskID, QUuid::createUuid());
        r.projectID = emptyInboxes.contains(r.projectID) ? Project::inboxID()
                      : projectMap.contains(r.projectID) ? projectMap.value(r.projectID)
                                                         : firstProject.value_or(QUuid::createUuid());
    }
    copies.completions = std::move(document.completions);
    for (const QUuid& excluded : document.reminderSettings.excludedTaskIDs) {
        if (taskMap.contains(excluded)) copies.reminderSettings.excludedTaskIDs.insert(taskMap.value(excluded));
    }
    return result;
}

}  // namespace DataPortability

}  // namespace qiro
