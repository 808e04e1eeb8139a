#include "QiroCore/Foundation/DueFormat.h"

#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

namespace qiro {

namespace {

// ICU formatters are costly to make and not thread-safe: each thread keeps
// its own per locale and zone.
struct CachedTimeFormat {
    QString locale;
    QString zone;
    std::unique_ptr<icu::DateFormat> format;
};

icu::DateFormat* shortTimeFormat(const CivilCalendar& calendar, const QString& requestedLocale) {
    thread_local std::vector<CachedTimeFormat> cache;
    const QString locale = requestedLocale.isEmpty() ? text::collationLocale() : requestedLocale;
    const QString zone = calendar.timeZoneId().isEmpty() ? CivilCalendar::systemTimeZoneId() : calendar.timeZoneId();
    for (CachedTimeFormat& c : cache)
        if (c.locale == locale && c.zone == zone) return c.format.get();

    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale(locale.toUtf8().constData())));
    if (!format)
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::copy(zone)));
    // Strict reading: the whole text must be a time of the locale's style.
    format->setLenient(false);
    UErrorCode status = U_ZERO_ERROR;
    // Typed text has plain spaces where the locale may write a narrow no-break
    // space ("9:30 PM"); accept any white space there, nothing else.
    format->setBooleanAttribute(UDAT_PARSE_ALLOW_WHITESPACE, true, status);
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    cache.push_back(CachedTimeFormat{locale, zone, std::move(format)});
    return cache.back().format.get();
}

}  // namespace

QString DueFormat::timeText(Instant date, const CivilCalendar& calendar, const QString& locale) {
    icu::DateFormat* format = shortTimeFormat(calendar, locale);
    const CivilDateTime wall = calendar.components(date);
    if (!format)
        return QStringLiteral("%1:%2").arg(wall.hour, 2, 10, QLatin1Char('0')).arg(wall.minute, 2, 10, QLatin1Char('0'));
    icu::UnicodeString out;
    format->format(date.unixSeconds() * 1000.0, out);
    return icutext::toQString(out);
}

std::optional<DueFormat::TimeOfDayReading> DueFormat::readShortTime(const QString& text, const CivilCalendar& calendar,
                                                                    const QString& locale) {
    icu::DateFormat* format = shortTimeFormat(calendar, locale);
    if (!format || text.isEmpty())
        return std::nullopt;
    const icu::UnicodeString source = icutext::copy(text);
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    // The parsed moment lies on the formatter's default day, in the same zone.
    const CivilDateTime wall = calendar.components(Instant::fromUnix(parsed / 1000.0));
    return TimeOfDayReading{wall.hour, wall.minute, int(wall.second)};
}

}  // namespace qiro
