// The view preferences between the model and their files: the snapshot a save
// writes, the restore after the first frame and its merge into the live state,
// and the quit-time finish. The jobs themselves are ViewPreferenceJobs.

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"

#include "Qiro/Pages/ViewPreferenceJobs.h"
#include "Qiro/Pages/ViewPreferences.h"
#include "Qiro/Pages/ViewsLogging.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QThread>

#include <algorithm>

namespace qiro {

namespace {

constexpr qsizetype kRestoredRecentTaskLimit = 8;

}  // namespace

void AppModel::scheduleViewPreferencesSave() {
    if (!m_viewPreferencesFile || !m_viewPreferenceJob)
        return;
    TestDataIsolation::require(*m_viewPreferencesFile);
    m_viewPreferenceJob->startSave();
}

void AppModel::restoreViewPreferences() {
    if (!m_viewPreferencesFile || !m_viewPreferenceJob)
        return;
    TestDataIsolation::require(*m_viewPreferencesFile);
    m_viewPreferenceJob->startRestore();
}

void AppModel::finishViewPreferences() {
    if (m_viewPreferenceJob)
        m_viewPreferenceJob->finish();
}

bool AppModel::viewPreferencesIdle() const {
    return !m_viewPreferenceJob || m_viewPreferenceJob->idle();
}

ViewPreferences AppModel::viewPreferencesSnapshot() const {
    Q_ASSERT(QThread::currentThread() == thread());
    ViewPreferences record;
    record.options = m_pageFeature->viewOptions();
    record.filters = m_pageFeature->savedFilters();
    if (m_pageFeature->planHidden())
        record.planHidden = true;
    if (m_display->appearance() != AppAppearance::system)
        record.appearance = m_display->appearance();
    if (m_display->textSizeStep() != 0)
        record.textSize = m_display->textSizeStep();
    if (m_display->firstDayOfWeek() != 0)
        record.firstDay = m_display->firstDayOfWeek();
    if (!m_recentTaskIDs.isEmpty())
        record.recentTasks = m_recentTaskIDs;
    // The transcript goes to its own file (ViewPreferenceJobs::Model::transcript).
    if (const std::optional<StartProgress>& progress = m_onboarding->startProgress())
        record.start = progress->toJson();
    record.localModel = m_localModelName;
    if (m_hasHandedTaskToKiv)
        record.handedTask = true;
    return record;
}

void AppModel::mergeRestoredTranscript(TalkArchive restored) {
    m_talk->modifyArchive([&](TalkArchive& live) {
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

void AppModel::applyRestoredPreferences(const ViewPreferences& record) {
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
        m_notices->post(QStringLiteral("unreadableConversation"), text);
    }
    // 2. Without a transcript, write both files in the current form.
    if (!restored)
        scheduleViewPreferencesSave();
    // 3. Recent tasks: the live ones first, then the file's, each once, at most 8.
    if (record.recentTasks) {
        QList<QUuid> merged = m_recentTaskIDs;
        for (const QUuid& id : *record.recentTasks) {
            if (!merged.contains(id))
                merged.append(id);
        }
        setRecentTaskIDs(merged.mid(0, kRestoredRecentTaskLimit));
    }
    // 4. Page options: live entries win.
    QHash<QString, PageViewOptions> options = m_pageFeature->viewOptions();
    for (auto it = record.options.cbegin(); it != record.options.cend(); ++it) {
        if (!options.contains(it.key()))
            options.insert(it.key(), it.value());
    }
    m_pageFeature->setViewOptions(options);
    // 5. Saved filters: the file's that the live list lacks, after the live ones.
    QList<SavedFilter> filters = m_pageFeature->savedFilters();
    for (const SavedFilter& filter : record.filters) {
        const bool live = std::any_of(filters.cbegin(), filters.cend(),
                                      [&](const SavedFilter& f) { return f.id == filter.id; });
        if (!live)
            filters.append(filter);
    }
    m_pageFeature->setSavedFilters(filters);
}

}  // namespace qiro
