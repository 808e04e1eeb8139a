#include "Qiro/Platform/IcsCalendarSource.h"

#include "Qiro/Platform/CalendarLogging.h"
#include "Qiro/Platform/linux/IcsEvent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

QString titleOf(icalcomponent* event) {
    icalproperty* summary = icalcomponent_get_first_property(event, ICAL_SUMMARY_PROPERTY);
    if (!summary)
        return QStringLiteral("Untitled event");
    const char* text = icalproperty_get_summary(summary);
    return text ? QString::fromUtf8(text) : QString();
}

void quietLibical() {
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(done);
}

int filled(const short* values, int size) {
    int n = 0;
    while (n < size && values[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// A time zone's offset changes a few times a year at most. libical works out
// every change of an observance's rule up to the year it is asked about, so a
// rule changing it every second (or every day) would cost without end.
bool yearlyChange(const icalrecurrencetype& rule) {
    return rule.freq == ICAL_YEARLY_RECURRENCE && filled(rule.by_second, ICAL_BY_SECOND_SIZE) == 0 &&
           filled(rule.by_minute, ICAL_BY_MINUTE_SIZE) == 0 && filled(rule.by_hour, ICAL_BY_HOUR_SIZE) == 0 &&
           filled(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) == 0 && filled(rule.by_week_no, ICAL_BY_WEEKNO_SIZE) == 0 &&
           filled(rule.by_month, ICAL_BY_MONTH_SIZE) <= 1 && filled(rule.by_day, ICAL_BY_DAY_SIZE) <= 1 &&
           filled(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) <= 7;
}

void tameTimeZones(icalcomponent* root, const QString& name) {
    for (icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        for (icalcomponent* rules = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); rules;
             rules = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            QList<icalproperty*> dropped;
            for (icalproperty* p = icalcomponent_get_first_property(rules, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(rules, ICAL_RRULE_PROPERTY)) {
                if (!yearlyChange(icalproperty_get_rrule(p)))
                    dropped << p;
            }
            for (icalproperty* p : std::as_const(dropped)) {
                icalcomponent_remove_property(rules, p);
                icalproperty_free(p);
            }
            if (!dropped.isEmpty())
                qCWarning(lcCalendar) << "Ignored time zone rules that change more than yearly in" << name;
        }
    }
}

// An EXDATE or RECURRENCE-ID with a TZID: libical leaves its zone for the caller.
icaltimetype zoned(icaltimetype t, icalproperty* property, icalcomponent* root) {
    if (t.is_date || icaltime_is_utc(t) || t.zone)
        return t;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    if (!name)
        return t;
    icaltimezone* zone = icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT ? icalcomponent_get_timezone(root, name)
                                                                             : nullptr;
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(name);
    t.zone = zone;
    return t;
}

}  // namespace

QString calendarEntryID(const QString& uid, Instant start) {
    char buffer[64];
    const double seconds = start.unixSeconds();
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString number = error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString::number(seconds);
    if (!number.contains(u'.'))
        number += QStringLiteral(".0");
    return uid + u':' + number;
}

struct IcsCalendarSource::ParsedFile {
    // The file as the scan saw it: a change of any of these reads it again.
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QString name;
    icalcomponent* root = nullptr;
    std::vector<ics::Event> events;

    ParsedFile() = default;
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;
    ~ParsedFile() {
        if (root)
            icalcomponent_free(root);
    }

    void read(const QByteArray& text, const QString& fileName) {
        quietLibical();
        name = fileName;
        root = icalparser_parse_string(text.constData());
        if (!root) {
            qCWarning(lcCalendar) << "Skipped an unreadable calendar file" << name;
            return;
        }
        tameTimeZones(root, name);
        QList<icalcomponent*> vevents;
        if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
            vevents << root;
        } else {
            for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
                 c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
                vevents << c;
        }
        QHash<QString, QSet<ics::OccurrenceKey>> overrides;
        for (icalcomponent* event : vevents) {
            icalproperty* rid = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(event);
            if (rid && uid)
                overrides[QString::fromUtf8(uid)].insert(
                    ics::keyOf(zoned(icalproperty_get_recurrenceid(rid), rid, root)));
        }
        for (icalcomponent* event : vevents) {
            if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
                continue;
            ics::Event parsed;
            const char* uid = icalcomponent_get_uid(event);
            parsed.uid = uid ? QString::fromUtf8(uid) : name;
            parsed.title = titleOf(event);
            parsed.dtstart = icalcomponent_get_dtstart(event);
            if (icaltime_is_null_time(parsed.dtstart) || !icaltime_is_valid_time(parsed.dtstart))
                continue;  // an event without a start is left out
            parsed.dtend = icalcomponent_get_dtend(event);  // DTEND, else DTSTART + DURATION
            // RFC 5545 wants DTEND later than DTSTART: an earlier one is as none,
            // and none means a day for a date and no length for a date-time.
            if (icaltime_is_null_time(parsed.dtend) || !icaltime_is_valid_time(parsed.dtend) ||
                icaltime_compare(parsed.dtend, parsed.dtstart) < 0) {
                parsed.dtend = parsed.dtstart;
                if (parsed.dtstart.is_date)
                    icaltime_adjust(&parsed.dtend, 1, 0, 0, 0);
            }
            const bool hasRule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
                || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
            const bool isOverride = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            if (hasRule && !isOverride) {
                parsed.repeating = event;
                parsed.overridden = overrides.value(parsed.uid);
                for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
                     p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
                    parsed.excluded.insert(ics::keyOf(zoned(icalproperty_get_exdate(p), p, root)));
            }
            events.push_back(std::move(parsed));
        }
    }
};

namespace {

// What one query may still spend, and how cuts are reported.
struct QueryAllowance {
    const CalendarBudget& budget;
    std::int64_t folderLeft;
    CalendarSpend spend;
    std::function<void(const QString& file, const QString& uid)> eventCut;
    // The file being read: what it may still spend, and whether a limit cut it.
    std::int64_t fileLeft = 0;
    bool fileCut = false;
};

// The finest step of the event's rules, in seconds (a day for dates alone).
std::int64_t finestStep(const ics::Event& event) {
    std::int64_t finest = 86400;
    for (icalproperty* p = icalcomponent_get_first_property(event.repeating, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event.repeating, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        std::int64_t unit = 86400;
        switch (rule.freq) {
        case ICAL_SECONDLY_RECURRENCE: unit = 1; break;
        case ICAL_MINUTELY_RECURRENCE: unit = 60; break;
        case ICAL_HOURLY_RECURRENCE: unit = 3600; break;
        default: break;
        }
        finest = std::min(finest, unit * std::max<std::int64_t>(rule.interval, 1));
    }
    return finest;
}

void appendEvents(const IcsCalendarSource::ParsedFile& file, Instant from, Instant to, const CivilCalendar& calendar,
                  QueryAllowance& allowance, QList<CalendarEntry>& out) {
    for (const ics::Event& event : file.events) {
        const bool allDay = event.dtstart.is_date;
        if (!event.repeating) {
            if (!event.placed || event.placedZone != calendar.timeZoneId()) {
                event.placedStart = ics::instantOf(event.dtstart, calendar);
                event.placedEnd = ics::instantOf(event.dtend, calendar);
                if (event.placedStart && (!event.placedEnd || *event.placedEnd < *event.placedStart))
                    event.placedEnd = event.placedStart;
                event.placedZone = calendar.timeZoneId();
                event.placed = true;
            }
            const std::optional<Instant>& start = event.placedStart;
            const std::optional<Instant>& end = event.placedEnd;
            if (!start)
                continue;
            if (*start < to && from < *end)
                out.append(CalendarEntry{calendarEntryID(event.uid, *start), event.title, *start, *end, allDay});
            continue;
        }
        // Floating and date values are expanded as if UTC: widen the window by
        // a day each side and keep only what overlaps once placed in the zone.
        const std::time_t day = 86400;
        const std::time_t wantFrom = std::time_t(from.unixSeconds()) - day;
        const std::time_t wantTo = std::time_t(to.unixSeconds()) + day;
        const QString& zone = calendar.timeZoneId();
        if (event.expandedZone != zone || wantFrom < event.expandedFrom || event.expandedTo < wantTo) {
            // Five weeks from the start of the query's four-week block, so day
            // after day reads them again; a rule too fine for that many steps
            // only the days asked for.
            const std::time_t block = 28 * day;
            std::time_t stretchFrom = wantFrom - ((wantFrom % block) + block) % block;
            std::time_t stretchTo = std::max(stretchFrom + 35 * day, wantTo);
            if ((stretchTo - stretchFrom) / finestStep(event) > allowance.budget.perEventWindow) {
                stretchFrom = wantFrom;
                stretchTo = wantTo;
            }
            const bool folderBinds = allowance.folderLeft < allowance.fileLeft;
            ics::Allowance spent{allowance.budget, std::min(allowance.fileLeft, allowance.folderLeft)};
            QList<std::pair<Instant, Instant>> spans = ics::expand(event, stretchFrom, stretchTo, calendar, spent);
            allowance.folderLeft -= spent.spent;
            allowance.fileLeft -= spent.spent;
            allowance.spend.occurrences += spent.spent;
            if (spent.cut) {
                ++allowance.spend.eventsCut;
                allowance.fileCut = true;
                if (allowance.eventCut)
                    allowance.eventCut(file.name, event.uid);
            }
            if (spent.poolCut) {
                // Not kept: a later query with budget left expands it whole.
                allowance.fileCut = true;
                if (folderBinds)
                    allowance.spend.folderCut = true;
                event.expandedZone.clear();
                for (const auto& [start, end] : std::as_const(spans)) {
                    if (start < to && from < end)
                        out.append(CalendarEntry{calendarEntryID(event.uid, start), event.title, start, end, allDay});
                }
                continue;
            }
            event.expandedSpans = std::move(spans);
            event.expandedZone = zone;
            event.expandedFrom = stretchFrom;
            event.expandedTo = stretchTo;
        }
        for (const auto& [start, end] : std::as_const(event.expandedSpans)) {
            if (start < to && from < end)
                out.append(CalendarEntry{calendarEntryID(event.uid, start), event.title, start, end, allDay});
        }
    }
}

// What reading the file may cost, as far as its rules tell before they are
// expanded: the files that cost least are read first.
std::int64_t costOf(const IcsCalendarSource::ParsedFile& file, const CalendarBudget& budget) {
    constexpr std::int64_t stretch = 35 * 86400;  // what appendEvents expands at once
    std::int64_t cost = 0;
    for (const ics::Event& event : file.events) {
        if (!event.repeating) {
            ++cost;
            continue;
        }
        std::int64_t own = 0;
        for (icalproperty* p = icalcomponent_get_first_property(event.repeating, ICAL_RRULE_PROPERTY);
             p && own < budget.perEventWindow; p = icalcomponent_get_next_property(event.repeating, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            std::int64_t step = 86400;
            switch (rule.freq) {
            case ICAL_SECONDLY_RECURRENCE: step = 1; break;
            case ICAL_MINUTELY_RECURRENCE: step = 60; break;
            case ICAL_HOURLY_RECURRENCE: step = 3600; break;
            default: break;
            }
            own += 1 + stretch / (step * std::max<std::int64_t>(rule.interval, 1));
        }
        for (icalproperty* p = icalcomponent_get_first_property(event.repeating, ICAL_RDATE_PROPERTY);
             p && own < budget.perEventWindow; p = icalcomponent_get_next_property(event.repeating, ICAL_RDATE_PROPERTY))
            ++own;
        cost += std::min<std::int64_t>(own, budget.perEventWindow);
    }
    return cost;
}

// A file or folder as the file system knows it, whatever path led there.
struct NodeKey {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const NodeKey&, const NodeKey&) = default;
};
size_t qHash(const NodeKey& key, size_t seed = 0) {
    return qHashMulti(seed, quint64(key.device), quint64(key.inode));
}
NodeKey keyOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// What `path` leads to, links followed; none when nothing is there.
std::optional<struct stat> statOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// The folder and its subfolders two levels down, each real folder once: a
// link back up (a loop) or two links to one folder lead nowhere new.
QStringList foldersUnder(const QString& root) {
    QStringList folders;
    QSet<NodeKey> seen;
    QList<std::pair<QString, int>> queue{{root, 0}};
    while (!queue.isEmpty()) {
        const auto [path, depth] = queue.takeFirst();
        const std::optional<struct stat> info = statOf(path);
        if (!info || !S_ISDIR(info->st_mode) || seen.contains(keyOf(*info)))
            continue;
        seen.insert(keyOf(*info));
        folders << path;
        if (depth < 2) {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                queue.append({dir.filePath(name), depth + 1});
        }
    }
    return folders;
}

// The bytes of the regular file the scan found at `path`, `limit` at most.
// Opened without waiting (a pipe or device put there since the scan opens at
// once and is refused), and only when the open file is still the one the
// scan saw; none, with why, otherwise.
std::optional<QByteArray> readRegularFile(const QString& path, const struct stat& seen, qint64 limit, QString& why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || keyOf(opened) != keyOf(seen)) {
        why = QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    // One byte past the limit tells a file over it; a file that grows while
    // it is read stops there too.
    QByteArray bytes(qsizetype(std::clamp<qint64>(opened.st_size, 0, limit)) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    while (used <= limit) {
        if (used == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(used) * 2)));
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > limit) {
        why = QStringLiteral("it is over 8 MiB");
        return std::nullopt;
    }
    bytes.truncate(used);
    return bytes;
}

}  // namespace

IcsCalendarSource::IcsCalendarSource(Options options) : m_options(std::move(options)) {}

IcsCalendarSource::~IcsCalendarSource() = default;

QString IcsCalendarSource::folder() const {
    std::lock_guard lock(m_folderMutex);
    return m_options.folder;
}

CalendarAccess IcsCalendarSource::access() const {
    const QString chosen = folder();
    if (chosen.isEmpty())
        return CalendarAccess::notDetermined;
    const QFileInfo info(chosen);
    return info.isDir() && info.isReadable() && info.isExecutable() ? CalendarAccess::granted : CalendarAccess::denied;
}

void IcsCalendarSource::requestAccess(std::function<void(std::optional<bool>)> done) {
    if (!m_options.chooseFolder) {
        QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    const std::optional<QString> chosen = m_options.chooseFolder();
    if (chosen && !chosen->isEmpty())
        setFolder(*chosen);
    const bool granted = chosen && access() == CalendarAccess::granted;
    QTimer::singleShot(0, [done = std::move(done), granted] { done(granted); });
}

void IcsCalendarSource::setFolder(const QString& folder) {
    {
        std::lock_guard lock(m_folderMutex);
        if (folder == m_options.folder)
            return;
        m_options.folder = folder;  // the next query scans it afresh
    }
    if (m_options.rememberFolder)
        m_options.rememberFolder(folder);
}

void IcsCalendarSource::invalidate() {
    m_stale = true;
}

CalendarSpend IcsCalendarSource::lastSpend() const {
    std::lock_guard lock(m_queryMutex);
    return m_lastSpend;
}

QStringList IcsCalendarSource::filesCut() const {
    return lastSpend().filesCut;
}

QString IcsCalendarSource::location() const {
    return folder();
}

QStringList IcsCalendarSource::watchedFolders() const {
    if (access() != CalendarAccess::granted)
        return {};
    return foldersUnder(folder());
}

void IcsCalendarSource::rescan(const QString& folder) {
    if (folder != m_scannedFolder) {
        m_cache.clear();
        m_scannedFolder = folder;
    }
    // Every *.ics name in the folders, each real file once (two links to one
    // file, or a folder reached twice, add nothing). Only regular files are
    // read: a pipe would hold the read for ever and a device never ends.
    struct Found {
        QString path;
        struct stat info;
    };
    QList<Found> found;
    QSet<NodeKey> seen;
    const QStringList filters{QStringLiteral("*.ics")};
    for (const QString& path : foldersUnder(folder)) {
        const QDir dir(path);
        for (const QString& name : dir.entryList(filters, QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
            const QString file = dir.filePath(name);
            const std::optional<struct stat> info = statOf(file);
            if (!info)
                continue;  // a link to nothing
            if (!S_ISREG(info->st_mode)) {
                if (!m_loggedOddFiles.contains(file)) {
                    m_loggedOddFiles.insert(file);
                    qCWarning(lcCalendar) << "Skipped a calendar file that is not a regular file" << file;
                }
                continue;
            }
            if (seen.contains(keyOf(*info)))
                continue;
            seen.insert(keyOf(*info));
            found.append({file, *info});
        }
    }
    m_files.clear();
    QHash<QString, std::shared_ptr<ParsedFile>> kept;
    for (const Found& file : std::as_const(found)) {
        const struct stat& info = file.info;
        const qint64 modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        m_files << file.path;
        const auto cached = m_cache.constFind(file.path);
        if (cached != m_cache.cend() && (*cached)->device == info.st_dev && (*cached)->inode == info.st_ino &&
            (*cached)->size == qint64(info.st_size) && (*cached)->modifiedNs == modified) {
            kept.insert(file.path, *cached);
            continue;
        }
        auto parsed = std::make_shared<ParsedFile>();
        parsed->device = info.st_dev;
        parsed->inode = info.st_ino;
        parsed->size = qint64(info.st_size);
        parsed->modifiedNs = modified;
        parsed->name = file.path;
        QString why;
        if (const std::optional<QByteArray> text = readRegularFile(file.path, info, maxFileSize, why))
            parsed->read(*text, file.path);
        else
            qCWarning(lcCalendar) << "Skipped a calendar file:" << why << file.path;
        kept.insert(file.path, std::move(parsed));
    }
    m_cache = std::move(kept);
    m_parsed.clear();
    m_parsed.reserve(m_files.size());
    for (const QString& path : std::as_const(m_files))
        m_parsed.append(m_cache.value(path));
}

QList<CalendarEntry> IcsCalendarSource::events(Instant from, Instant to, const CivilCalendar& calendar) {
    if (access() != CalendarAccess::granted)
        return {};
    const QString chosen = folder();
    std::lock_guard lock(m_queryMutex);
    if (m_stale.exchange(false) || chosen != m_scannedFolder)
        rescan(chosen);
    QueryAllowance allowance{m_options.budget, m_options.budget.perFolder, {}, {}};
    allowance.eventCut = [this](const QString& file, const QString& uid) {
        const QString key = file + u'\n' + uid;
        if (m_loggedCuts.contains(key))
            return;
        m_loggedCuts.insert(key);
        qCWarning(lcCalendar) << "Left out occurrences of a repeating event over the calendar's limits:" << uid
                              << "in" << file;
    };
    // Cheapest first, each file within its own limit: a runaway file cuts
    // only itself, and the folder's limit, once reached, the costliest.
    QList<std::pair<std::int64_t, qsizetype>> order;
    order.reserve(m_parsed.size());
    for (qsizetype i = 0; i < m_parsed.size(); ++i)
        order.append({costOf(*m_parsed.at(i), m_options.budget), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<bool> cut(m_parsed.size(), false);
    QList<QList<CalendarEntry>> ofFile(m_parsed.size());
    for (const auto& [cost, i] : std::as_const(order)) {
        allowance.fileLeft = m_options.budget.perFile;
        allowance.fileCut = false;
        appendEvents(*m_parsed.at(i), from, to, calendar, allowance, ofFile[i]);
        cut[i] = allowance.fileCut;
    }
    // The answer in the folder's order, whatever order the files were read in.
    QList<CalendarEntry> out;
    const QDir root(chosen);
    for (qsizetype i = 0; i < m_parsed.size(); ++i) {
        out += ofFile.at(i);
        if (cut.at(i))
            allowance.spend.filesCut << root.relativeFilePath(m_parsed.at(i)->name);
    }
    if (allowance.spend.folderCut && !m_loggedFolderCut) {
        m_loggedFolderCut = true;
        qCWarning(lcCalendar) << "Left out repeating events over the calendar folder's limit of"
                              << m_options.budget.perFolder << "occurrences:" << chosen;
    }
    m_lastSpend = allowance.spend;
    return out;
}

QList<CalendarEntry> IcsCalendarSource::eventsOfText(const QByteArray& text, Instant from, Instant to,
                                                     const CivilCalendar& calendar, const QString& name,
                                                     CalendarSpend* spend, const CalendarBudget& budget) {
    ParsedFile file;
    file.read(text, name);
    QueryAllowance allowance{budget, budget.perFolder, {}, {}};
    allowance.fileLeft = budget.perFile;
    QList<CalendarEntry> out;
    appendEvents(file, from, to, calendar, allowance, out);
    if (allowance.fileCut)
        allowance.spend.filesCut << name;
    if (spend)
        *spend = allowance.spend;
    return out;
}

}  // namespace qiro
