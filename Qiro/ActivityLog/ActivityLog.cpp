#include "Qiro/ActivityLog/ActivityLog.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

ActivityLog::ActivityLog(Store& store, const DisplayCalendar& calendar, QObject* parent)
    : QObject(parent), m_store(store), m_calendar(calendar) {}

void ActivityLog::setActivityScope(const QString& scope) {
    if (m_activityScope == scope)
        return;
    m_activityScope = scope;
    Q_EMIT activityScopeChanged();
}

QList<ActivityRow> ActivityLog::rows() const {
    return activityRows(m_store.snapshot(), ActivityScope::fromText(m_activityScope).value_or(ActivityScope::all()));
}

bool ActivityLog::openActivityTask(const QString& taskID) {
    const QUuid id = parseUuid(taskID);
    if (id.isNull() || !m_store.task(id))
        return false;
    Q_EMIT taskOpenRequested(id);
    setActivityScope(QString());
    return true;
}

}  // namespace qiro
