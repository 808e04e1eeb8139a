// Operations that replace the document as a whole: changing the time zone,
// restoring an earlier state, and the day refresh.

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// The same task ids at the same positions.
bool sameTaskPositions(const QList<TaskItem>& a, const QList<TaskItem>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id() != b.at(i).id())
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
    setSnapshot(m_snapshot.rebasingDays(old, m_calendar, false));
    rebuildIndex();
    scheduleSave();
}

bool Store::restore(const RestorableDelta& delta, const std::optional<QString>& timeZoneId) {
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
    // The usual undo rewrites a few tasks in place: every task keeps its
    // position, so the index is patched task by task instead of rebuilt.
    const bool inPlace = !zoneChanged && restored->projects == m_snapshot.projects &&
                         sameTaskPositions(restored->tasks, m_snapshot.tasks);
    if (inPlace) {
        const bool commentsChanged = restored->comments != m_snapshot.comments;
        setSnapshot(std::move(*restored));
        for (const QUuid& id : touched) {
            if (const std::optional<qsizetype> pos = m_index.positionOf(id))
                m_index.refresh(m_snapshot.tasks.at(*pos), m_calendar);
        }
        if (commentsChanged)
            m_index.indexComments(m_snapshot.comments);
    } else {
        replaceDocument(std::move(*restored));
    }
    scheduleSave();
    // The answer is whether the document was restored, which it now is; a write
    // that fails shows in storageError (saveFailed) like any other save.
    save();
    return true;
}

void Store::refreshDay() {
    change([](Snapshot& s) { s.version = s.version; });
    if (m_onChange)
        m_onChange();
}

}  // namespace qiro
