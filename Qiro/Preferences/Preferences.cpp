// What the program remembers outside the store: the file's jobs, the
// snapshot a save writes, the restore's merge into the live state, the recent
// tasks and the two launch values of its own.

#include "Qiro/Preferences/Preferences.h"

#include "Qiro/Preferences/LaunchPreferences.h"
#include "Qiro/Roles/DisplayChoices.h"
#include "Qiro/Roles/StartProgressRecord.h"
#include "Qiro/Saving/WindowNotices.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/ViewPreferenceJobs.h"
#include "Qiro/Preferences/ViewsLogging.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QThread>

#include <algorithm>

namespace qiro {

namespace {

constexpr qsizetype kRecentTasksKept = 8;

}  // namespace

Preferences::Preferences(Store& store, Page& page, const DisplayChoices& display, TalkState& talk,
                         std::optional<QString> file, std::shared_ptr<StoreFileSystem> files, QObject* parent)
    : QObject(parent), m_store(store), m_page(page), m_display(display), m_talk(talk) {
    // The file must pass test isolation before it is touched.
    if (file)
        TestDataIsolation::require(*file);
    m_file = std::move(file);
    if (!m_file)
        return;
    ViewPreferenceJobs::Model jobs;
    jobs.snapshot = [this] { return snapshot(); };
    // The transcript goes to its own file beside the main one.
    jobs.transcript = [this] { return std::optional<QByteArray>(m_talk.archive().encode()); };
    jobs.merge = [this](ViewPreferences record) { applyRestored(record); };
    m_jobs = new ViewPreferenceJobs(*m_file, std::move(files), std::move(jobs), this);
}

Preferences::~Preferences() {
    // Jobs not yet run are dropped with the chain; a write already on the
    // views queue finishes with its own copy of the record.
    delete m_jobs;
    m_jobs = nullptr;
}

LaunchPreferences Preferences::readLaunchValues() const {
    return m_file ? loadLaunchPreferences(*m_file) : LaunchPreferences{};
}

void Preferences::scheduleSave() {
    if (!m_file || !m_jobs)
        return;
    TestDataIsolation::require(*m_file);
    m_jobs->startSave();
}

void Preferences::restore() {
    if (!m_file || !m_jobs)
        return;
    TestDataIsolation::require(*m_file);
    m_jobs->startRestore();
}

void Preferences::finish() {
    if (m_jobs)
        m_jobs->finish();
}

bool Preferences::idle() const {
    return !m_jobs || m_jobs->idle();
}

ViewPreferences Preferences::snapshot() const {
    Q_ASSERT(QThread::currentThread() == thread());
    ViewPreferences record;
    record.options = m_page.viewOptions();
    record.filters = m_page.savedFilters();
    if (m_page.planHidden())
        record.planHidden = true;
    if (m_display.appearance() != AppAppearance::system)
        record.appearance = m_display.appearance();
    if (m_display.textSizeStep() != 0)
        record.textSize = m_display.textSizeStep();
    if (m_display.firstDayOfWeek() != 0)
        record.firstDay = m_display.firstDayOfWeek();
    if (!m_recentTaskIDs.isEmpty())
        record.recentTasks = m_recentTaskIDs;
    // The transcript goes to its own file (ViewPreferenceJobs::Model::transcript).
    if (m_start)
        record.start = m_start->startProgressRecord();
    record.localModel = m_localModelName;
    if (m_hasHandedTaskToKiv)
        record.handedTask = true;
    return record;
}

void Preferences::mergeRestoredTranscript(TalkArchive restored) {
    m_talk.modifyArchive([&](TalkArchive& live) {
        QSet<QUuid> liveIDs;
        for (const TalkMessage& m : live.messages)
            liveIDs.insert(m.id);
        QList<TalkMessage> messages;
        for (TalkMessage& m : restored.messages) {
            if (!liveIDs.contains(m.id))
                messages.append(std::move(m));
        }
        messages += live.messages;
        live.messages = std::move(messages);
        QSet<QString> liveNames;
        for (const TalkCommand& c : live.commands)
            liveNames.insert(c.name);
        QList<TalkCommand> commands;
        for (const TalkCommand& c : restored.commands) {
            if (!liveNames.contains(c.name))
                commands.append(c);
        }
        commands += live.commands;
        live.commands = std::move(commands);
        live.firstUse = std::min(live.firstUse, restored.firstUse);
        if (!live.lastResult)
            live.lastResult = restored.lastResult;
        live.usedAdd = live.usedAdd || restored.usedAdd;
        // Nothing is replaced here, so nothing is marked.
        if (!live.pending() && restored.pending())
            live.setPending(restored.pending());
        const auto mergeMap = [](auto& liveMap, auto& restoredMap) {
            if (!restoredMap)
                return;
            auto merged = *restoredMap;
            if (liveMap) {
                for (auto it = liveMap->cbegin(); it != liveMap->cend(); ++it)
                    merged.insert(it.key(), it.value());
            }
            liveMap = std::move(merged);
        };
        mergeMap(live.taskChatProposals, restored.taskChatProposals);
        mergeMap(live.taskToolPending, restored.taskToolPending);
        mergeMap(live.taskToolReferences, restored.taskToolReferences);
        if (!live.timeZone && restored.timeZone && CivilCalendar::isValidTimeZone(*restored.timeZone)) {
            live.timeZone = restored.timeZone;
            m_store.setTimeZone(*restored.timeZone);
        }
    });
}

void Preferences::applyRestored(const ViewPreferences& record) {
    // 1. The transcript (the transcript file's, else an older main file's):
    //    merged into the live one, message by message.
    std::optional<TalkArchive> restored;
    if (record.transcript)
        restored = *record.transcript;
    if (restored)
        mergeRestoredTranscript(std::move(*restored));
    // A transcript that did not read: the owner hears it once, with where
    // its copy is (the read kept it before anything writes).
    if (const std::optional<ViewPreferences::Unreadable>& lost = record.unreadableTranscript) {
        const QString text = lost->copy.isEmpty()
            ? QStringLiteral("Qiro couldn't read your conversation with Kiv or keep a copy of it, so it leaves "
                             "the file as it is (%1) and won't save this conversation over it.")
                  .arg(QDir::toNativeSeparators(lost->file))
            : QStringLiteral("Qiro couldn't read your conversation with Kiv, so it starts a new one; the "
                             "unreadable file was kept as %1.")
                  .arg(QDir::toNativeSeparators(lost->copy));
        if (m_notices)
            m_notices->post(QStringLiteral("unreadableConversation"), text);
    }
    // 2. Without a transcript, write both files in the current form.
    if (!restored)
        scheduleSave();
    // 3. Recent tasks: the live ones first, then the file's, each once, at most 8.
    if (record.recentTasks) {
        QList<QUuid> merged = m_recentTaskIDs;
        for (const QUuid& id : *record.recentTasks) {
            if (!merged.contains(id))
                merged.append(id);
        }
        setRecentTaskIDs(merged.mid(0, kRecentTasksKept));
    }
    // 4. Page options: live entries win.
    QHash<QString, PageViewOptions> options = m_page.viewOptions();
    for (auto it = record.options.cbegin(); it != record.options.cend(); ++it) {
        if (!options.contains(it.key()))
            options.insert(it.key(), it.value());
    }
    m_page.setViewOptions(options);
    // 5. Saved filters: the file's that the live list lacks, after the live ones.
    QList<SavedFilter> filters = m_page.savedFilters();
    for (const SavedFilter& filter : record.filters) {
        const bool live = std::any_of(filters.cbegin(), filters.cend(),
                                      [&](const SavedFilter& f) { return f.id == filter.id; });
        if (!live)
            filters.append(filter);
    }
    m_page.setSavedFilters(filters);
}

void Preferences::noteRecentTask(const QUuid& taskID) {
    m_recentTaskIDs.removeAll(taskID);
    m_recentTaskIDs.prepend(taskID);
    setRecentTaskIDs(m_recentTaskIDs.mid(0, kRecentTasksKept));
    scheduleSave();
}

void Preferences::setHasHandedTaskToKiv(bool handed) {
    assignObserved(*this, m_hasHandedTaskToKiv, handed, &Preferences::hasHandedTaskToKivChanged);
}

void Preferences::noteHandedTask() {
    if (m_hasHandedTaskToKiv)
        return;
    setHasHandedTaskToKiv(true);
    scheduleSave();
}

void Preferences::decideHandedTask() {
    if (m_hasHandedTaskToKiv)
        return;
    for (const TaskItem& task : m_store.snapshot().tasks) {
        if (task.directRun() || (task.result() && task.result()->handoff) || task.status() == TaskStatus::working) {
            setHasHandedTaskToKiv(true);
            return;
        }
    }
}

void Preferences::setLocalModelName(const std::optional<QString>& name) {
    assignObserved(*this, m_localModelName, name, &Preferences::localModelNameChanged);
}

}  // namespace qiro
