#include "QiroCore/Foundation/DateFormat.h"

#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

namespace qiro {

namespace {

// ICU formatters are costly to make and not thread-safe: each thread keeps its
// own per skeleton, rebuilt when the locale or the zone changes.
struct CachedFormat {
    std::u16string skeleton;
    QString locale;
    QString zone;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

// The locale's pattern generator, by far the costliest of them to make: one a
// thread, shared by every skeleton and zone, made again when the locale changes.
icu::DateTimePatternGenerator* patternGenerator(const QString& locale, const icu::Locale& icuLocale) {
    thread_local QString madeFor;
    thread_local std::unique_ptr<icu::DateTimePatternGenerator> made;
    if (!made || madeFor != locale) {
        UErrorCode status = U_ZERO_ERROR;
        made.reset(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        if (U_FAILURE(status))
            made.reset();
        madeFor = locale;
    }
    return made.get();
}

icu::SimpleDateFormat* formatter(const QString& zone, const char16_t* skeleton, const char16_t* fallbackPattern) {
    thread_local std::vector<CachedFormat> cache;
    const QString locale = text::collationLocale();
    for (CachedFormat& c : cache)
        if (c.skeleton == skeleton && c.locale == locale && c.zone == zone) return c.format.get();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.toUtf8().constData());
    icu::DateTimePatternGenerator* generator = patternGenerator(locale, icuLocale);
    icu::UnicodeString pattern(fallbackPattern);
    if (U_SUCCESS(status) && generator) {
        const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_SUCCESS(status)) pattern = best;
    }
    status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::copy(zone)));
    // Drop entries of an older locale or zone so the cache stays small.
    std::erase_if(cache, [&](const CachedFormat& c) { return c.locale != locale || c.zone != zone; });
    cache.push_back(CachedFormat{skeleton, locale, zone, std::move(format)});
    return cache.back().format.get();
}

}  // namespace

QString formatDate(Instant t, const CivilCalendar& calendar, const char16_t* skeleton, const char16_t* fallbackPattern) {
    const QString zone = calendar.timeZoneId().isEmpty() ? CivilCalendar::systemTimeZoneId() : calendar.timeZoneId();
    icu::SimpleDateFormat* format = formatter(zone, skeleton, fallbackPattern);
    if (!format) return calendar.date(t).isoString();
    icu::UnicodeString out;
    format->format(t.unixSeconds() * 1000.0, out);
    return icutext::toQString(out);
}

}  // namespace qiro
