#include "Qiro/Calendar/CalendarIntegration.h"

#include "Qiro/Platform/FileBeside.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Store/StoreFileSystem.h"
#include "Qiro/Platform/CalendarLogging.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/SerialQueue.h"
#include "QiroCore/Rules/DayPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <mutex>

namespace qiro {

namespace {

const QString kOff = QStringLiteral("Calendar off");
const QString kSaveFailed = QStringLiteral("Couldn't save the calendar preference. Try again.");
const QString kNoFolder = QStringLiteral("Choose a calendar folder in Settings to show events.");
const QString kWaiting = QStringLiteral("Choose your calendar folder…");
const QString kRequestFailed =
    QStringLiteral("Couldn't open the folder chooser. Turn calendar events off and on to retry.");
const QString kDenied = QStringLiteral("Can't read your calendar folder. Choose it again in Settings.");
const QString kRestricted = QStringLiteral("Calendar access is restricted on this computer.");
const QString kLoadFailed = QStringLiteral("Couldn't load calendar events. Refresh calendars in Settings to retry.");
const QString kEmpty = QStringLiteral("No calendar events today.");
const QString kLoaded = QStringLiteral("Calendar files · Read only");

QString accessMessage(CalendarAccess access) {
    switch (access) {
    case CalendarAccess::notDetermined: return kNoFolder;
    case CalendarAccess::restricted: return kRestricted;
    case CalendarAccess::denied:
    case CalendarAccess::granted: break;
    }
    return kDenied;
}

// The calendar's own queue: every read of the source runs there. Never
// destroyed: a read may still be queued while static objects go away at exit.
SerialQueue& calendarQueue() {
    static SerialQueue* const queue = new SerialQueue("qiro.calendar");
    return *queue;
}

// Where a read of `dayStart` in `calendar`'s zone is kept.
QString readKey(Instant dayStart, const CivilCalendar& calendar) {
    return calendar.timeZoneId() + u'@' + QString::number(dayStart.unixSeconds(), 'f', 3);
}

// How many reads of other days are kept.
constexpr qsizetype kKeptReads = 8;

}  // namespace

// One read of a day: its entries in order (none when the source could not be
// read) and the files the source cut.
struct CalendarIntegration::Read {
    std::optional<QList<CalendarEntry>> entries;
    QStringList filesCut;
};

// The day's entries from the source, in order, on the calendar's queue.
CalendarIntegration::Read CalendarIntegration::readDay(CalendarEventSource& source, Instant dayStart, Instant dayEnd,
                                                       const CivilCalendar& calendar) {
    Read read;
    QList<CalendarEntry> entries;
    try {
        entries = source.events(dayStart, dayEnd, calendar);
        read.filesCut = source.filesCut();
    } catch (const Error& error) {
        qCWarning(lcCalendar) << "Couldn't load calendar events:" << error.userMessage();
        return read;
    } catch (const std::exception& error) {
        qCWarning(lcCalendar) << "Couldn't load calendar events:" << error.what();
        return read;
    }
    entries.removeIf([&](const CalendarEntry& e) { return !(e.start < dayEnd && dayStart < e.end); });
    std::stable_sort(entries.begin(), entries.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.id < b.id;
    });
    read.entries = std::move(entries);
    return read;
}

// The weak way back from the queue to the integration on the main thread.
struct CalendarIntegration::Link {
    explicit Link(CalendarIntegration* c) : integration(c) {}

    void post(std::function<void(CalendarIntegration&)> work) {
        std::lock_guard lock(mutex);
        if (!integration)
            return;
        CalendarIntegration* target = integration;
        // Events posted to an object are dropped when it is destroyed first.
        QMetaObject::invokeMethod(
            target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
    }

    void detach() {
        std::lock_guard lock(mutex);
        integration = nullptr;
    }

    std::mutex mutex;
    CalendarIntegration* integration;
};

CalendarIntegration::CalendarIntegration(SourceFactory makeSource, CalendarReader calendar, Instant today,
                                         QObject* parent)
    : QObject(parent), m_makeSource(std::move(makeSource)), m_calendar(std::move(calendar)),
      m_link(std::make_shared<Link>(this)), m_message(kOff), m_day(today) {
    // A burst of file changes (a sync writing many files) is one reload.
    m_changed.setSingleShot(true);
    m_changed.setInterval(250);
    connect(&m_changed, &QTimer::timeout, this, [this] {
        filesChanged();
        follow();
        reload(m_day);
    });
}

CalendarIntegration::~CalendarIntegration() {
    m_link->detach();
}

std::optional<QString> CalendarIntegration::preferencesFileFor(const std::optional<QString>& viewPreferencesFile) {
    return fileBesideViewPreferences(viewPreferencesFile, QStringLiteral("calendar"));
}

void CalendarIntegration::setSourceFactory(SourceFactory makeSource) {
    m_makeSource = std::move(makeSource);
    m_source.reset();
    delete m_watcher;  // the next source comes with a watcher of its own
    m_watcher = nullptr;
    filesChanged();
    updateFolder();
}

void CalendarIntegration::setUnavailable(const QString& reason) {
    const bool was = available();
    m_unavailable = reason;
    ++m_generation;  // an answer still on its way changes nothing
    ++m_loadTicket;
    m_loading = false;
    setRequesting(false);
    setEnabledValue(false);
    m_shownDay.reset();
    setLists({}, {});
    setMessage(reason);
    if (was != available())
        Q_EMIT availableChanged();
}

void CalendarIntegration::attach(const std::optional<QString>& preferencesFile, Instant day) {
    if (!available()) {
        m_unavailable.clear();
        Q_EMIT availableChanged();
    }
    m_preferencesFile = preferencesFile;
    bool choice = false;
    if (m_preferencesFile) {
        QFile file(*m_preferencesFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll().trimmed();
            choice = text == "true";  // anything but one JSON Boolean reads as off
        }
    }
    setEnabledValue(choice);
    reload(day);
}

CalendarEventSource& CalendarIntegration::source() {
    if (!m_source) {
        m_source = m_makeSource ? std::shared_ptr<CalendarEventSource>(m_makeSource()) : nullptr;
        if (!m_source)
            m_source = std::make_shared<FixedCalendarSource>(QList<CalendarEntry>{});
        m_watcher = new QFileSystemWatcher(this);
        const auto changed = [this] { m_changed.start(); };
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
        follow();
        updateFolder();
    }
    return *m_source;
}

// Reads kept from before a change of the files are read again when asked for.
void CalendarIntegration::filesChanged() {
    if (m_source)
        m_source->invalidate();
    ++m_filesGeneration;
}

void CalendarIntegration::updateFolder() {
    const QString folder = m_source ? m_source->location() : QString();
    if (folder == m_folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
}

QString CalendarIntegration::folderText() const {
    const QString home = QDir::homePath();
    const QString shown = QDir::cleanPath(m_folder);
    if (shown == home)
        return QStringLiteral("~");
    if (!home.isEmpty() && home != QStringLiteral("/") && shown.startsWith(home + u'/'))
        return QStringLiteral("~") + shown.mid(home.size());
    return QDir::toNativeSeparators(shown);
}

QString CalendarIntegration::cutSentence(const QStringList& files) {
    if (files.isEmpty())
        return {};
    const QString first = quoted(files.first());
    const qsizetype others = files.size() - 1;
    const QString which = others == 0 ? first
                          : others == 1 ? first + QStringLiteral(" and one other calendar file")
                                        : first + QStringLiteral(" and %1 other calendar files").arg(others);
    return QStringLiteral("Some events of %1 aren't shown: they repeat too often to list them all.").arg(which);
}

void CalendarIntegration::noteCuts(const QStringList& files) {
    QStringList fresh;
    for (const QString& file : files) {
        if (!m_toldCuts.contains(file))
            fresh << file;
    }
    if (fresh.isEmpty())
        return;
    for (const QString& file : std::as_const(fresh))
        m_toldCuts.insert(file);
    Q_EMIT filesCutFirstTime(fresh);
}

// Watches the folders the source names now (they change with the chosen folder).
void CalendarIntegration::follow() {
    if (!m_watcher || !m_source)
        return;
    const QStringList wanted = m_source->watchedFolders();
    const QStringList watched = m_watcher->directories();
    QStringList gone;
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString& folder : wanted)
        if (!watched.contains(folder))
            added << folder;
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

QList<DayEvent> CalendarIntegration::clippedEvents(const QList<CalendarEntry>& entries, Instant dayStart,
                                                   const CivilCalendar& calendar) {
    const Instant dayEnd = calendar.startOfNextDay(dayStart);
    QList<DayEvent> events;
    for (const CalendarEntry& entry : entries) {
        if (entry.allDay)
            continue;
        const std::int64_t start = entry.start < dayStart
            ? DayPlacement::dayStart
            : std::max<std::int64_t>(DayPlacement::dayStart, DayPlacement::minuteOfDay(entry.start, dayStart, calendar));
        const std::int64_t end = entry.end >= dayEnd
            ? DayPlacement::dayEnd
            : std::min<std::int64_t>(DayPlacement::dayEnd, DayPlacement::minuteOfDay(entry.end, dayStart, calendar));
        if (start < end)
            events.append(DayEvent(entry.title, DaySpan{start, end}, entry.id));
    }
    return events;
}

void CalendarIntegration::reload(Instant day) {
    m_day = day;
    const quint64 ticket = ++m_loadTicket;  // a read still on its way is stale now
    m_loading = false;
    const auto clear = [this] {
        m_shownDay.reset();
        setLists({}, {});
    };
    if (!available()) {
        clear();
        setMessage(m_unavailable);
        return;
    }
    if (!m_enabled) {
        clear();
        setMessage(kOff);
        return;
    }
    CalendarEventSource& src = source();
    const CalendarAccess access = src.access();
    if (access != CalendarAccess::granted) {
        clear();
        setMessage(accessMessage(access));
        return;
    }
    follow();
    const CivilCalendar calendar = m_calendar();  // the queue gets its own copy
    const Instant dayStart = calendar.startOfDay(day);
    if (m_shownDay != dayStart)
        clear();
    m_loading = true;
    calendarQueue().async([source = m_source, link = m_link, ticket, dayStart, calendar] {
        const Read read = readDay(*source, dayStart, calendar.startOfNextDay(dayStart), calendar);
        link->post([ticket, dayStart, calendar, read](CalendarIntegration& self) {
            self.finishLoad(ticket, dayStart, calendar, read);
        });
    });
    // The days the assistant and the block command ask about most, read
    // behind the loaded one so that asking never waits.
    if (m_today) {
        const Instant today = calendar.startOfDay(m_today());
        for (const Instant ahead : {today, calendar.startOfNextDay(today)}) {
            if (ahead != dayStart)
                readAhead(ahead, calendar);
        }
    }
}

void CalendarIntegration::finishLoad(quint64 ticket, Instant dayStart, const CivilCalendar& calendar,
                                     const Read& read) {
    noteCuts(read.filesCut);
    if (ticket != m_loadTicket)
        return;  // a later reload asked for something else
    m_loading = false;
    if (!read.entries) {
        m_shownDay.reset();
        setLists({}, {});
        setMessage(kLoadFailed);
        return;
    }
    const QList<CalendarEntry>& entries = *read.entries;
    m_shownDay = dayStart;
    keepRead(readKey(dayStart, calendar), entries);
    setLists(entries, clippedEvents(entries, dayStart, calendar));
    setMessage(entries.isEmpty() ? kEmpty : kLoaded);
}

// Has the day read on the calendar's queue unless it is kept from after the
// files last changed or already on its way.
void CalendarIntegration::readAhead(Instant dayStart, const CivilCalendar& calendar) {
    const QString key = readKey(dayStart, calendar);
    const auto kept = m_reads.constFind(key);
    if (m_pendingReads.contains(key) || (kept != m_reads.cend() && kept->first == m_filesGeneration))
        return;
    m_pendingReads.insert(key);
    calendarQueue().async(
        [source = m_source, link = m_link, key, generation = m_filesGeneration, dayStart, calendar] {
            const Read read = readDay(*source, dayStart, calendar.startOfNextDay(dayStart), calendar);
            link->post([key, generation, read](CalendarIntegration& self) {
                self.finishReadAhead(key, generation, read);
            });
        });
}

void CalendarIntegration::finishReadAhead(const QString& key, quint64 generation, const Read& read) {
    m_pendingReads.remove(key);
    noteCuts(read.filesCut);
    if (!read.entries)
        return;  // what was kept before stays, as the loaded day's would
    keepRead(key, *read.entries);
    // A read from before the latest change of the files counts as old.
    m_reads[key].first = generation;
    Q_EMIT dayRead();
}

void CalendarIntegration::keepRead(const QString& key, const QList<CalendarEntry>& entries) {
    m_reads.insert(key, {m_filesGeneration, entries});
    m_readOrder.removeAll(key);
    m_readOrder.append(key);
    while (m_readOrder.size() > kKeptReads)
        m_reads.remove(m_readOrder.takeFirst());
}

QList<CalendarEntry> CalendarIntegration::entriesOn(Instant day) {
    if (!available() || !m_enabled || source().access() != CalendarAccess::granted)
        return {};
    const CivilCalendar calendar = m_calendar();
    const Instant dayStart = calendar.startOfDay(day);
    // The loaded day's entries stay on show while it is read again.
    if (m_shownDay == dayStart)
        return m_entries;
    readAhead(dayStart, calendar);
    const auto kept = m_reads.constFind(readKey(dayStart, calendar));
    return kept != m_reads.cend() ? kept->second : QList<CalendarEntry>{};
}

QList<DayEvent> CalendarIntegration::eventsOn(Instant day) {
    const CivilCalendar& calendar = m_calendar();
    return clippedEvents(entriesOn(day), calendar.startOfDay(day), calendar);
}

QList<DaySpan> CalendarIntegration::eventSpansOn(Instant day) {
    QList<DaySpan> spans;
    for (const DayEvent& event : eventsOn(day))
        spans << event.span;
    return spans;
}

bool CalendarIntegration::writePreference(bool enabled) {
    if (!m_preferencesFile)
        return true;
    // Owner-only, like every file beside the store, whatever the umask.
    try {
        StoreFolderAccess::createPrivateFolder(QFileInfo(*m_preferencesFile).absolutePath());
        StoreFileSystem::live()->writeFile(*m_preferencesFile, enabled ? "true" : "false");
    } catch (const std::exception& e) {
        qCWarning(lcCalendar) << "Couldn't save the calendar preference:" << e.what();
        return false;
    }
    return true;
}

void CalendarIntegration::setEnabled(bool enabled, Instant day) {
    if (!available())
        return;
    const int token = ++m_generation;
    setEnabledValue(enabled);
    if (!writePreference(enabled)) {
        setMessage(kSaveFailed);
        setEnabledValue(false);
        setLists({}, {});
        return;
    }
    if (!enabled) {
        setRequesting(false);
        reload(day);
        return;
    }
    filesChanged();  // the files may have changed while nothing watched them
    if (source().access() != CalendarAccess::notDetermined) {
        reload(day);
        return;
    }
    Q_UNUSED(token);
    askForAccess(day);
}

void CalendarIntegration::setEnabledToday(bool enabled) {
    setEnabled(enabled, m_today ? m_today() : m_day);
}

void CalendarIntegration::chooseFolderToday() {
    chooseFolder(m_today ? m_today() : m_day);
}

void CalendarIntegration::refreshToday() {
    filesChanged();
    reload(m_today ? m_today() : m_day);
}

void CalendarIntegration::chooseFolder(Instant day) {
    if (!available())
        return;
    ++m_generation;
    askForAccess(day);
}

void CalendarIntegration::askForAccess(Instant day) {
    const int token = m_generation;
    setRequesting(true);
    setMessage(kWaiting);
    QPointer<CalendarIntegration> self(this);
    source().requestAccess([self, token, day](std::optional<bool> granted) {
        if (!self || self->m_generation != token)
            return;  // a later choice of the owner stands
        self->setRequesting(false);
        self->updateFolder();
        if (!granted) {
            self->setLists({}, {});
            self->setMessage(kRequestFailed);
            return;
        }
        // Another folder: nothing read before holds.
        self->filesChanged();
        self->follow();
        self->reload(day);
    });
}

void CalendarIntegration::setEnabledValue(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void CalendarIntegration::setRequesting(bool requesting) {
    if (m_requesting == requesting)
        return;
    m_requesting = requesting;
    Q_EMIT requestingChanged();
}

void CalendarIntegration::setMessage(const QString& message) {
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void CalendarIntegration::setLists(QList<CalendarEntry> entries, QList<DayEvent> events) {
    if (m_entries != entries) {
        m_entries = std::move(entries);
        Q_EMIT entriesChanged();
    }
    if (m_events != events) {
        m_events = std::move(events);
        Q_EMIT eventsChanged();
    }
}

}  // namespace qiro
