// Operations that replace the document as a whole: changing the time zone,
// restoring an earlier state, and the day refresh.

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// Every task of `current` keeps its position in `restored`, which may only
// add tasks after them.
bool keepsTaskPositions(const QList<TaskItem>& restored, const QList<TaskItem>& current) {
    if (restored.size() < current.size())
        return false;
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (restored.at(i).id() != current.at(i).id())
            return false;
    }
    return true;
}

}  // namespace

void Store::setTimeZone(const QString& timeZoneId) {
    if (timeZoneId == m_calendar.timeZoneId())
        return;
    if (!CivilCalendar::isValidTimeZone(timeZoneId)) {
        qCWarning(lcStore) << "unknown time zone ignored:" << timeZoneId;
        return;
    }
    const CivilCalendar old = m_calendar;
    m_calendar = CivilCalendar(timeZoneId, old.firstWeekday());
    Q_EMIT dateParserChanged();
    {
        const OneChange one(*this);  // announced once the index follows the new days
        setSnapshot(m_snapshot.rebasingDays(old, m_calendar, false));
        rebuildIndex();
    }
    scheduleSave();
}

bool Store::restore(const RestorableDelta& delta, const std::optional<QString>& timeZoneId, bool waitForWrite) {
    std::optional<Snapshot> restored = delta.apply(m_snapshot);
    if (!restored)
        return false;
    const QSet<QUuid> touched = delta.taskIDs();
    for (auto it = m_completionChanges.begin(); it != m_completionChanges.end();) {
        bool stale = false;
        for (const CompletionChange& c : it.value()) {
            if (touched.contains(c.before.id()) || touched.contains(c.after.id())) {
                stale = true;
                break;
            }
        }
        it = stale ? m_completionChanges.erase(it) : std::next(it);
    }
    bool zoneChanged = false;
    if (timeZoneId) {
        if (CivilCalendar::isValidTimeZone(*timeZoneId)) {
            zoneChanged = *timeZoneId != m_calendar.timeZoneId();
            m_calendar = CivilCalendar(*timeZoneId, m_calendar.firstWeekday());
            Q_EMIT dateParserChanged();
        } else {
            qCWarning(lcStore) << "unknown time zone ignored:" << *timeZoneId;
        }
    }
    // The usual undo rewrites a few tasks in place or brings deleted ones
    // back after the others: every task keeps its position, so the index is
    // patched task by task instead of rebuilt.
    const qsizetype kept = m_snapshot.tasks.size();
    const bool inPlace = !zoneChanged && restored->projects == m_snapshot.projects &&
                         keepsTaskPositions(restored->tasks, m_snapshot.tasks);
    if (inPlace) {
        const bool commentsChanged = restored->comments != m_snapshot.comments;
        const auto patchIndex = [&] {
            for (const QUuid& id : touched) {
                if (const std::optional<qsizetype> pos = m_index.positionOf(id); pos && *pos < kept)
                    m_index.refresh(m_snapshot.tasks.at(*pos), m_calendar);
            }
            for (qsizetype pos = kept; pos < m_snapshot.tasks.size(); ++pos)
                m_index.insert(m_snapshot.tasks.at(pos), pos, m_calendar);
            if (commentsChanged)
                m_index.indexComments(m_snapshot.comments);
        };
        if (*restored == m_snapshot) {
            setSnapshot(std::move(*restored));
            patchIndex();
        } else {
            // Patched inside the observed change: listeners read through the index at once.
            change([&](Snapshot& s) {
                s = std::move(*restored);
                patchIndex();
            });
        }
    } else {
        replaceDocument(std::move(*restored));
    }
    scheduleSave();
    // The answer is whether the document was restored, which it now is; a write
    // that fails shows in storageError (saveFailed) like any other save.
    if (waitForWrite)
        save();
    else if (m_writesInFlight == 0)
        flushScheduledSave();  // on its way now; one in flight starts it when it ends
    return true;
}

void Store::refreshDay() {
    change([](Snapshot& s) { s.version = s.version; });
    if (m_onChange)
        m_onChange();
}

}  // namespace qiro
