#include "Qiro/Platform/IcsCalendarSource.h"

#include "Qiro/Platform/CalendarLogging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <libical/ical.h>

#include <charconv>
#include <ctime>

namespace qiro {

namespace {

// libical counts floating times and dates as if they were UTC; these read such
// a value's wall clock back and place it in the store's zone.
Instant wallInstant(std::time_t asUtc, bool isDate, const CivilCalendar& calendar) {
    std::tm parts{};
    gmtime_r(&asUtc, &parts);
    const CivilDate date{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
    if (isDate)
        return calendar.instant(date);
    return calendar.instant(CivilDateTime{date, parts.tm_hour, parts.tm_min, double(parts.tm_sec)});
}

bool isFloating(const icaltimetype& t) {
    return !t.is_date && !icaltime_is_utc(t) && t.zone == nullptr;
}

std::optional<Instant> instantOf(const icaltimetype& t, const CivilCalendar& calendar) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    if (t.is_date)
        return calendar.instant(CivilDate{t.year, t.month, t.day});
    if (icaltime_is_utc(t))
        return Instant::fromUnix(double(icaltime_as_timet(t)));
    if (t.zone)
        return Instant::fromUnix(double(icaltime_as_timet_with_zone(t, t.zone)));
    return calendar.instant(CivilDateTime{CivilDate{t.year, t.month, t.day}, t.hour, t.minute, double(t.second)});
}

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

// One VEVENT of a file: its own times, or for a repeating one the component
// libical expands for each query.
struct IcsEvent {
    QString uid;
    QString title;
    icaltimetype dtstart{};
    icaltimetype dtend{};
    icalcomponent* repeating = nullptr;  // owned by the file's root
    QList<icaltimetype> overridden;      // RECURRENCE-IDs given their own VEVENT
    // A repeating event's occurrences over a stretch of weeks around the last
    // query, overrides left out: day after day reads them without libical.
    mutable QString expandedZone;
    mutable std::time_t expandedFrom = 0, expandedTo = 0;
    mutable QList<std::pair<Instant, Instant>> expandedSpans;
    // A single event's span as placed in `placedZone` (zone rules are slow
    // to apply, and a floating or all-day time depends on the zone).
    mutable bool placed = false;
    mutable QString placedZone;
    mutable std::optional<Instant> placedStart, placedEnd;
};

struct IcsCalendarSource::ParsedFile {
    qint64 size = -1;
    QDateTime modified;
    icalcomponent* root = nullptr;
    std::vector<IcsEvent> events;

    ParsedFile() = default;
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;
    ~ParsedFile() {
        if (root)
            icalcomponent_free(root);
    }

    void read(const QByteArray& text, const QString& name) {
        quietLibical();
        root = icalparser_parse_string(text.constData());
        if (!root) {
            qCWarning(lcCalendar) << "Skipped an unreadable calendar file" << name;
            return;
        }
        QList<icalcomponent*> vevents;
        if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
            vevents << root;
        } else {
            for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
                 c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
                vevents << c;
        }
        QHash<QString, QList<icaltimetype>> overrides;
        for (icalcomponent* event : vevents) {
            icalproperty* rid = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(event);
            if (rid && uid)
                overrides[QString::fromUtf8(uid)] << icalcomponent_get_recurrenceid(event);
        }
        for (icalcomponent* event : vevents) {
            if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
                continue;
            IcsEvent parsed;
            const char* uid = icalcomponent_get_uid(event);
            parsed.uid = uid ? QString::fromUtf8(uid) : name;
            parsed.title = titleOf(event);
            parsed.dtstart = icalcomponent_get_dtstart(event);
            if (icaltime_is_null_time(parsed.dtstart) || !icaltime_is_valid_time(parsed.dtstart))
                continue;  // an event without a start is left out
            parsed.dtend = icalcomponent_get_dtend(event);  // DTEND, else DTSTART + DURATION
            if (icaltime_is_null_time(parsed.dtend)) {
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
            }
            events.push_back(std::move(parsed));
        }
    }
};

namespace {

struct Expansion {
    const IcsEvent* event;
    const CivilCalendar* calendar;
    QList<std::pair<Instant, Instant>> spans;
};

void collectOccurrence(icalcomponent*, struct icaltime_span* span, void* data) {
    auto* expansion = static_cast<Expansion*>(data);
    const IcsEvent& event = *expansion->event;
    const bool wall = event.dtstart.is_date || isFloating(event.dtstart);
    const Instant start = wall ? wallInstant(span->start, event.dtstart.is_date, *expansion->calendar)
                               : Instant::fromUnix(double(span->start));
    const Instant end = wall ? wallInstant(span->end, event.dtstart.is_date, *expansion->calendar)
                             : Instant::fromUnix(double(span->end));
    expansion->spans.append({start, end});
}

void appendEvents(const IcsCalendarSource::ParsedFile& file, Instant from, Instant to, const CivilCalendar& calendar,
                  QList<CalendarEntry>& out);

}  // namespace

IcsCalendarSource::IcsCalendarSource(Options options) : m_options(std::move(options)) {}

IcsCalendarSource::~IcsCalendarSource() = default;

CalendarAccess IcsCalendarSource::access() const {
    if (m_options.folder.isEmpty())
        return CalendarAccess::notDetermined;
    const QFileInfo info(m_options.folder);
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
    if (folder == m_options.folder)
        return;
    m_options.folder = folder;
    if (m_options.rememberFolder)
        m_options.rememberFolder(folder);
    m_cache.clear();
    m_stale = true;
}

QStringList IcsCalendarSource::watchedFolders() const {
    if (access() != CalendarAccess::granted)
        return {};
    QStringList folders{m_options.folder};
    QDirIterator first(m_options.folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (first.hasNext()) {
        const QString sub = first.next();
        folders << sub;
        QDirIterator second(sub, QDir::Dirs | QDir::NoDotAndDotDot);
        while (second.hasNext())
            folders << second.next();
    }
    return folders;
}

void IcsCalendarSource::rescan() {
    m_stale = false;
    m_files.clear();
    const QStringList filters{QStringLiteral("*.ics")};
    // The folder and its subfolders two levels down.
    QList<std::pair<QString, int>> folders{{m_options.folder, 0}};
    while (!folders.isEmpty()) {
        const auto [path, depth] = folders.takeFirst();
        const QDir dir(path);
        for (const QString& name : dir.entryList(filters, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name))
            m_files << dir.filePath(name);
        if (depth < 2) {
            for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                folders.append({dir.filePath(name), depth + 1});
        }
    }
    QHash<QString, std::shared_ptr<ParsedFile>> kept;
    for (const QString& path : std::as_const(m_files)) {
        const QFileInfo info(path);
        const auto cached = m_cache.constFind(path);
        if (cached != m_cache.cend() && (*cached)->size == info.size() && (*cached)->modified == info.lastModified()) {
            kept.insert(path, *cached);
            continue;
        }
        auto parsed = std::make_shared<ParsedFile>();
        parsed->size = info.size();
        parsed->modified = info.lastModified();
        if (info.size() > maxFileSize) {
            qCWarning(lcCalendar) << "Skipped a calendar file over 8 MiB" << path;
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qCWarning(lcCalendar) << "Skipped a calendar file that can't be read" << path << file.errorString();
            else
                parsed->read(file.readAll(), path);
        }
        kept.insert(path, std::move(parsed));
    }
    m_cache = std::move(kept);
}

QList<CalendarEntry> IcsCalendarSource::events(Instant from, Instant to, const CivilCalendar& calendar) {
    if (access() != CalendarAccess::granted)
        return {};
    if (m_stale)
        rescan();
    QList<CalendarEntry> out;
    for (const QString& path : std::as_const(m_files)) {
        if (const auto it = m_cache.constFind(path); it != m_cache.cend())
            appendEvents(**it, from, to, calendar, out);
    }
    return out;
}

QList<CalendarEntry> IcsCalendarSource::eventsOfText(const QByteArray& text, Instant from, Instant to,
                                                     const CivilCalendar& calendar, const QString& name) {
    ParsedFile file;
    file.read(text, name);
    QList<CalendarEntry> out;
    appendEvents(file, from, to, calendar, out);
    return out;
}

namespace {

void appendEvents(const IcsCalendarSource::ParsedFile& file, Instant from, Instant to, const CivilCalendar& calendar,
                  QList<CalendarEntry>& out) {
    for (const IcsEvent& event : file.events) {
        const bool allDay = event.dtstart.is_date;
        if (!event.repeating) {
            if (!event.placed || event.placedZone != calendar.timeZoneId()) {
                event.placedStart = instantOf(event.dtstart, calendar);
                event.placedEnd = instantOf(event.dtend, calendar);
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
            // Expand five weeks from the start of the query's four-week block.
            const std::time_t block = 28 * day;
            const std::time_t stretchFrom = wantFrom - ((wantFrom % block) + block) % block;
            const std::time_t stretchTo = std::max(stretchFrom + 35 * day, wantTo);
            const icaltimetype windowStart =
                icaltime_from_timet_with_zone(stretchFrom, 0, icaltimezone_get_utc_timezone());
            const icaltimetype windowEnd = icaltime_from_timet_with_zone(stretchTo, 0, icaltimezone_get_utc_timezone());
            Expansion expansion{&event, &calendar, {}};
            icalcomponent_foreach_recurrence(event.repeating, windowStart, windowEnd, collectOccurrence, &expansion);
            QList<Instant> overridden;
            for (const icaltimetype& id : event.overridden)
                if (const std::optional<Instant> at = instantOf(id, calendar))
                    overridden << *at;
            event.expandedSpans.clear();
            for (const auto& span : std::as_const(expansion.spans))
                if (!overridden.contains(span.first))  // its own VEVENT stands for this occurrence
                    event.expandedSpans << span;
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

}  // namespace

}  // namespace qiro
