#include "QiroCore/Foundation/DueFormat.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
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
    bool reading = false;
    std::unique_ptr<icu::DateFormat> format;
};

// Typed text has plain spaces where a locale may write a narrow or a
// no-break space ("9:30\u202FPM"): readers compare with plain spaces.
QString plainSpaces(QString text) {
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

// The locale's short time style; for reading, strict and with plain spaces.
icu::DateFormat* shortTimeFormat(const CivilCalendar& calendar, const QString& requestedLocale, bool reading = false) {
    thread_local std::vector<CachedTimeFormat> cache;
    const QString locale = requestedLocale.isEmpty() ? text::collationLocale() : requestedLocale;
    const QString zone = calendar.timeZoneId().isEmpty() ? CivilCalendar::systemTimeZoneId() : calendar.timeZoneId();
    for (CachedTimeFormat& c : cache)
        if (c.locale == locale && c.zone == zone && c.reading == reading) return c.format.get();

    const icu::Locale icuLocale(locale.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    if (!format)
        return nullptr;
    if (reading) {
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
            icu::UnicodeString pattern;
            simple->toPattern(pattern);
            UErrorCode status = U_ZERO_ERROR;
            auto plain = std::make_unique<icu::SimpleDateFormat>(
                icutext::copy(plainSpaces(icutext::toQString(pattern))), icuLocale, status);
            if (U_SUCCESS(status))
                format = std::move(plain);
        }
        // Strict: the whole text must be a time of the locale's style.
        format->setLenient(false);
    }
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::copy(zone)));
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    cache.push_back(CachedTimeFormat{locale, zone, reading, std::move(format)});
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

QString DueFormat::hourText(Instant date, const CivilCalendar& calendar) {
    return formatDate(date, calendar, u"j", u"HH");
}

std::optional<DueFormat::TimeOfDayReading> DueFormat::readShortTime(const QString& text, const CivilCalendar& calendar,
                                                                    const QString& locale) {
    icu::DateFormat* format = shortTimeFormat(calendar, locale, true);
    if (!format || text.isEmpty())
        return std::nullopt;
    const icu::UnicodeString source = icutext::copy(plainSpaces(text));
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    // The parsed moment lies on the formatter's default day, in the same zone.
    const CivilDateTime wall = calendar.components(Instant::fromUnix(parsed / 1000.0));
    return TimeOfDayReading{wall.hour, wall.minute, int(wall.second)};
}

}  // namespace qiro
