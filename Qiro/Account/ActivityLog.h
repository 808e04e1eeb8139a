#pragma once
// The activity log: which scope the activity sheet shows ("" while it is
// closed) and opening a task from it. QML reads it as `AppModel.activityLog`
// (Main.qml loads the sheet while a scope is set; the sidebar's and a row's
// menus and the sheet set it); the account menu, the shell's menu command and
// Kiv's tool set it from C++, the list keys read it, and ActivityListModel
// lists its rows.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store outlives it.

#include "Qiro/Account/ActivityRows.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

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
    struct Hooks {
        // The calendar dates are shown in (the store's zone, the owner's first weekday).
        std::function<const CivilCalendar&()> calendar;
    };

    ActivityLog(Store& store, Hooks hooks, QObject* parent);

    const QString& activityScope() const { return m_activityScope; }
    void setActivityScope(const QString& scope);
    Store& store() const { return m_store; }
    const CivilCalendar& calendar() const { return m_hooks.calendar(); }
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
    Hooks m_hooks;
    QString m_activityScope;
};

}  // namespace qiro
