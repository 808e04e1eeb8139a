// Operations that replace the document as a whole: changing the time zone,
// restoring an earlier state, and the day refresh.

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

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
    if (timeZoneId) {
        if (CivilCalendar::isValidTimeZone(*timeZoneId)) {
            m_calendar = CivilCalendar(*timeZoneId, m_calendar.firstWeekday());
            Q_EMIT dateParserChanged();
        } else {
            qCWarning(lcStore) << "unknown time zone ignored:" << *timeZoneId;
        }
    }
    replaceDocument(std::move(*restored));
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
