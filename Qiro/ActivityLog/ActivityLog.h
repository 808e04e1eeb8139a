#pragma once
// The activity log: which scope the activity sheet shows ("" while it is
// closed) and opening a task from it. QML reads it as `AppModel.activityLog`
// (Main.qml loads the sheet while a scope is set; the sidebar's and a row's
// menus and the sheet set it); the account menu, the shell's menu command and
// Kiv's tool set it from C++, the list keys read it, and ActivityListModel
// lists its rows.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store and the display calendar outlive it.

#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/Roles/DisplayCalendar.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class CivilCalendar;
class Store;

class ActivityLog final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    // "" (none), "all", "project:" + a project's id or "task:" + a task's id.
    Q_PROPERTY(QString activityScope READ activityScope WRITE setActivityScope NOTIFY activityScopeChanged)

public:
    // `calendar`: the one dates are shown in (the store's zone, the owner's first weekday).
    ActivityLog(Store& store, const DisplayCalendar& calendar, QObject* parent);

    const QString& activityScope() const { return m_activityScope; }
    void setActivityScope(const QString& scope);
    Store& store() const { return m_store; }
    const CivilCalendar& calendar() const { return m_calendar.calendar(); }
    // The rows of the scope shown; every row when none is.
    QList<ActivityRow> rows() const;

    // A title of the log: opens the task and closes the log; false (log left
    // open) when the store no longer holds the task.
    Q_INVOKABLE bool openActivityTask(const QString& taskID);

Q_SIGNALS:
    void activityScopeChanged();
    // A title of the log asks to open its task in the side pane.
    void taskOpenRequested(const QUuid& taskID);

private:
    Store& m_store;
    const DisplayCalendar& m_calendar;
    QString m_activityScope;
};

}  // namespace qiro
