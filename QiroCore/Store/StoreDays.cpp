#include "QiroCore/Store/StoreDays.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/StoreIndex.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace qiro::storedays {

namespace {

icu::UnicodeString icuText(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// ICU formatters are costly to build and not thread-safe: one per thread,
// rebuilt when the owner's locale or the store's zone changes.
struct DayFormatter {
    QString locale;
    QString zone;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

icu::SimpleDateFormat* dayFormatter(const QString& zoneID) {
    thread_local DayFormatter cached;
    const QString locale = text::collationLocale();
    if (cached.format && cached.locale == locale && cached.zone == zoneID)
        return cached.format.get();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    icu::UnicodeString pattern = u"MMM d, y";
    if (U_SUCCESS(status) && generator) {
        const icu::UnicodeString best = generator->getBestPattern(u"yMMMd", status);
        if (U_SUCCESS(status))
            pattern = best;
    }
    status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    // The zone of the date itself: formatting in the process's zone would name
    // the neighbouring day for stores kept in a zone far from it.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icuText(zoneID)));
    cached = DayFormatter{locale, zoneID, std::move(format)};
    return cached.format.get();
}

}  // namespace

DayInterval dayInterval(Instant t, const CivilCalendar& calendar) {
    const CivilDate day = calendar.date(t);
    return {calendar.startOfDay(day), calendar.startOfDay(CivilDate::fromDayNumber(day.dayNumber() + 1))};
}

Instant atWallTimeOf(Instant source, Instant day, const CivilCalendar& calendar) {
    const CivilDateTime wall = calendar.components(source);
    return calendar.instant(CivilDateTime{calendar.date(day), wall.hour, wall.minute, wall.second});
}

Due dueMovedToDay(const Due& due, Instant day, const CivilCalendar& calendar) {
    Due moved = due;
    moved.date = due.hasTime ? atWallTimeOf(due.date, day, calendar) : calendar.startOfDay(day);
    if (!due.isRecurring)
        moved.string = dayWords(moved.date, calendar);
    return moved;
}

QString dayWords(Instant t, const CivilCalendar& calendar) {
    const QString zone = calendar.timeZoneId().isEmpty() ? CivilCalendar::systemTimeZoneId() : calendar.timeZoneId();
    icu::SimpleDateFormat* format = dayFormatter(zone);
    if (!format)
        return calendar.date(t).isoString();
    icu::UnicodeString out;
    format->format(t.unixSeconds() * 1000.0, out);
    return fromIcu(out);
}

QString numericDate(Instant t, const CivilCalendar& calendar) {
    const CivilDate d = calendar.date(t);
    return QStringLiteral("%1/%2/%3").arg(d.month).arg(d.day).arg(d.year);
}

bool showsBlock(const DayBlock& block, const Snapshot& snapshot, const StoreIndex& index) {
    const std::optional<QUuid> taskID = block.taskID();
    if (!taskID)
        return true;
    const std::optional<qsizetype> pos = index.positionOf(*taskID);
    if (!pos)
        return false;
    return !index.archivedProjects.contains(snapshot.tasks.at(*pos).projectID());
}

}  // namespace qiro::storedays
