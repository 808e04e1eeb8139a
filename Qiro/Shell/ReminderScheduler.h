#pragma once
// Reminder notifications. Holds the next 64 firings of the store's reminders
// and shows each at its moment as a desktop notification: the task's title,
// its due time, and the actions Complete, Snooze 30 minutes, Snooze 3 hours and
// Tomorrow; a click on the notification opens the task.
//
// The list is brought up to date (once per turn of the event loop, however
// many changes came in) after every store change and day change, working out
// again only the tasks a change touched. Our own wall-clock timer
// decides when to show: the notification server only shows. A firing whose
// moment passed while the machine slept shows once when it wakes (the timer,
// the clock's jump signal and the minute check all lead to `deliverDue`).
// The reminders of one task that come due together show as one notification.
// Reminders fire only while Qiro runs.
//
// Main thread.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/ReminderSchedule.h"
#include "QiroCore/Store/ReminderFirings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace qiro {

class CivilCalendar;
class NotificationCenter;
class Store;
class WallClock;
class WallTimer;
struct Notification;

class ReminderScheduler : public QObject {
    Q_OBJECT

public:
    // How many upcoming firings are held at once.
    static constexpr int kLimit = 64;

    // The notification actions.
    static constexpr const char* kComplete = "complete";
    static constexpr const char* kSnooze30 = "snooze30";
    static constexpr const char* kSnooze3h = "snooze3h";
    static constexpr const char* kSnoozeTomorrow = "snoozeTomorrow";

    ReminderScheduler(Store& store, NotificationCenter& notifications, WallClock& clock, QObject* parent = nullptr);
    ~ReminderScheduler() override;

    // What "Complete" does with the task's id. Until the application model takes
    // it over (Completion::completeIfOpen, which also knows the completions being
    // held), the store completes the task when it is open.
    void setCompleteIfOpen(std::function<void(const QUuid&)> completeIfOpen);
    // What a click on the notification does (show the window with the task open).
    void setOpenTask(std::function<void(const QUuid&)> openTask);

    // Starts scheduling: firings from now on are shown, earlier ones never.
    void start();
    bool isStarted() const { return m_started; }

    // Rebuilds the list on the next turn of the event loop (coalesced).
    void requestRebuild();
    // Rebuilds the list now.
    void rebuild();
    // Shows every held firing whose moment has come (one notification a task),
    // then rebuilds.
    void deliverDue();

    // The held firings, soonest first.
    const QList<ScheduledReminder>& scheduled() const { return m_scheduled; }

    // The notification of one firing; `now` decides whether the due needs its day.
    static Notification notificationFor(const ScheduledReminder& firing, const CivilCalendar& calendar, Instant now);
    // When a snooze ends: 30 minutes or 3 hours from now, or tomorrow at the
    // wall time the reminder fired at (the owner snoozes "until this time tomorrow").
    static Instant snoozeEnd(const QString& action, Instant now, Instant firedAt, const CivilCalendar& calendar);

private:
    void onAction(const QString& key, const QString& action);

    Store& m_store;
    NotificationCenter& m_notifications;
    WallClock& m_clock;
    std::unique_ptr<WallTimer> m_timer;
    std::function<void(const QUuid&)> m_completeIfOpen;
    std::function<void(const QUuid&)> m_openTask;
    ReminderFirings m_firings;  // every firing after the horizon
    QList<ScheduledReminder> m_scheduled;
    QHash<QUuid, Instant> m_shownAt;  // task -> the moment of its notification on screen
    Instant m_horizon;                // every firing up to here has been shown or skipped
    bool m_started = false;
    bool m_rebuildRequested = false;
};

}  // namespace qiro
