#include "Qiro/Shell/ReminderScheduler.h"

#include "Qiro/Platform/NotificationCenter.h"
#include "Qiro/Platform/WallClock.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Foundation/MainThread.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

QString timeText(Instant t, const CivilCalendar& calendar) {
    return formatDate(t, calendar, u"jmm", u"HH:mm");
}

QString dueText(const TaskItem& task, const CivilCalendar& calendar, Instant now) {
    if (!task.due())
        return {};
    const Due& due = *task.due();
    const bool today = calendar.isSameDay(due.date, now);
    if (due.hasTime)
        return today ? timeText(due.date, calendar) : formatDate(due.date, calendar, u"MMMdjmm", u"MMM d, HH:mm");
    return today ? QStringLiteral("Today") : formatDate(due.date, calendar, u"MMMd", u"MMM d");
}

}  // namespace

ReminderScheduler::ReminderScheduler(Store& store, NotificationCenter& notifications, WallClock& clock,
                                     QObject* parent)
    : QObject(parent),
      m_store(store),
      m_notifications(notifications),
      m_clock(clock),
      m_timer(clock.createTimer()) {
    m_completeIfOpen = [this](const QUuid& id) {
        const std::optional<TaskItem> task = m_store.task(id);
        if (task && !task->isCompleted())
            m_store.complete(id);
    };
    connect(m_timer.get(), &WallTimer::fired, this, &ReminderScheduler::deliverDue);
    connect(&m_clock, &WallClock::jumped, this, &ReminderScheduler::deliverDue);
    connect(&m_store, &Store::snapshotChanged, this, &ReminderScheduler::requestRebuild);
    connect(&m_store, &Store::dateParserChanged, this, &ReminderScheduler::requestRebuild);
    connect(&m_notifications, &NotificationCenter::actionInvoked, this, &ReminderScheduler::onAction);
}

ReminderScheduler::~ReminderScheduler() = default;

void ReminderScheduler::setCompleteIfOpen(std::function<void(const QUuid&)> completeIfOpen) {
    m_completeIfOpen = std::move(completeIfOpen);
}

void ReminderScheduler::setOpenTask(std::function<void(const QUuid&)> openTask) {
    m_openTask = std::move(openTask);
}

void ReminderScheduler::start() {
    if (m_started)
        return;
    m_started = true;
    m_horizon = m_clock.now();
    rebuild();
}

void ReminderScheduler::requestRebuild() {
    if (!m_started || m_rebuildRequested)
        return;
    m_rebuildRequested = true;
    runLater(this, 0, [this] {
        if (m_rebuildRequested)
            rebuild();
    });
}

void ReminderScheduler::rebuild() {
    m_rebuildRequested = false;
    if (!m_started)
        return;
    // Only the tasks the store's changes touched are worked out again.
    m_firings.update(m_store, m_horizon);
    m_scheduled = m_firings.first(kLimit);
    if (m_scheduled.isEmpty())
        m_timer->cancel();
    else
        m_timer->arm(m_scheduled.first().date);
}

void ReminderScheduler::deliverDue() {
    if (!m_started)
        return;
    const Instant now = m_clock.now();
    if (now <= m_horizon)
        return;  // the clock went back: what lies between was shown already
    // Firings of one task that come due together (two reminders of the same
    // minute, or several passed while the clock jumped or the machine slept)
    // ring once: its latest moment is the one a snooze counts from.
    QList<QUuid> order;
    QHash<QUuid, ScheduledReminder> latest;
    for (const ScheduledReminder& firing : std::as_const(m_scheduled)) {
        if (firing.date > now)
            break;
        const QUuid id = firing.task.id();
        if (!latest.contains(id))
            order.append(id);
        latest.insert(id, firing);
    }
    for (const QUuid& id : std::as_const(order)) {
        // A firing of a task that changed since the list was built is checked
        // against the store's task as it is now.
        const std::optional<TaskItem> task = m_store.task(id);
        if (!task || task->isCompleted())
            continue;
        ScheduledReminder current = latest.value(id);
        current.task = *task;
        m_notifications.post(notificationFor(current, m_store.calendar(), now));
        m_shownAt.insert(id, current.date);
    }
    m_horizon = now;
    rebuild();
}

Notification ReminderScheduler::notificationFor(const ScheduledReminder& firing, const CivilCalendar& calendar,
                                                Instant now) {
    Notification n;
    n.key = firing.task.id().toString(QUuid::WithoutBraces);
    // A notification server lays out what it is sent: the title's beginning.
    n.title = text::shownPart(firing.task.content());
    n.body = dueText(firing.task, calendar, now);
    n.actions = {
        {QString::fromLatin1(NotificationCenter::kDefaultAction), QStringLiteral("Open")},
        {QString::fromLatin1(kComplete), QStringLiteral("Complete")},
        {QString::fromLatin1(kSnooze30), QStringLiteral("Snooze 30 min")},
        {QString::fromLatin1(kSnooze3h), QStringLiteral("Snooze 3 hours")},
        {QString::fromLatin1(kSnoozeTomorrow), QStringLiteral("Tomorrow")},
    };
    return n;
}

Instant ReminderScheduler::snoozeEnd(const QString& action, Instant now, Instant firedAt,
                                     const CivilCalendar& calendar) {
    if (action == QLatin1String(kSnooze30))
        return now.adding(30 * 60);
    if (action == QLatin1String(kSnooze3h))
        return now.adding(3 * 60 * 60);
    // Tomorrow at the reminder's time of day (the next valid time in a DST gap).
    const CivilDateTime fired = calendar.components(firedAt);
    const CivilDate tomorrow = calendar.date(calendar.addingDays(calendar.startOfDay(now), 1));
    return calendar.instant(tomorrow, fired.hour, fired.minute);
}

void ReminderScheduler::onAction(const QString& key, const QString& action) {
    const QUuid id = QUuid::fromString(key);
    if (id.isNull())
        return;
    const Instant firedAt = m_shownAt.value(id, m_clock.now());
    m_shownAt.remove(id);
    if (action == QLatin1String(NotificationCenter::kDefaultAction)) {
        if (m_openTask)
            m_openTask(id);
        return;
    }
    m_notifications.withdraw(key);
    if (action == QLatin1String(kComplete)) {
        m_completeIfOpen(id);
    } else if (action == QLatin1String(kSnooze30) || action == QLatin1String(kSnooze3h) ||
               action == QLatin1String(kSnoozeTomorrow)) {
        const Instant until = snoozeEnd(action, m_clock.now(), firedAt, m_store.calendar());
        m_store.addReminder(Reminder::Kind::absolute(until), id, true);
    } else {
        qCInfo(lcGeneral) << "Unknown reminder action" << action;
    }
}

}  // namespace qiro
