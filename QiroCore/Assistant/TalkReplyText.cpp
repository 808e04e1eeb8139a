#include "QiroCore/Assistant/TalkReplyText.h"

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

namespace qiro::TalkReplyText {

namespace {

// ICU formatters are costly to make and not thread-safe: each thread keeps its
// own per pattern (empty: the short time style), locale and zone.
struct CachedFormat {
    QString pattern;
    QString locale;
    QString zone;
    std::unique_ptr<icu::DateFormat> format;
};

icu::DateFormat* formatter(const QString& pattern, const CivilCalendar& calendar) {
    thread_local std::vector<CachedFormat> cache;
    const QString locale = text::collationLocale();
    const QString zone = calendar.timeZoneId().isEmpty() ? CivilCalendar::systemTimeZoneId() : calendar.timeZoneId();
    for (CachedFormat& c : cache)
        if (c.pattern == pattern && c.locale == locale && c.zone == zone)
            return c.format.get();
    const icu::Locale icuLocale(locale.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format;
    if (pattern.isEmpty()) {
        format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    } else {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icutext::copy(pattern), icuLocale, status);
        if (U_FAILURE(status))
            format.reset();
    }
    if (!format)
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::copy(zone)));
    if (cache.size() >= 12)
        cache.erase(cache.begin());
    cache.push_back(CachedFormat{pattern, locale, zone, std::move(format)});
    return cache.back().format.get();
}

QString format(const QString& pattern, Instant moment, const CivilCalendar& calendar) {
    icu::DateFormat* f = formatter(pattern, calendar);
    if (!f)
        return calendar.date(moment).isoString();
    icu::UnicodeString out;
    f->format(moment.unixSeconds() * 1000.0, out);
    return icutext::toQString(out);
}

}  // namespace

QString relativeDayName(const QString& dayKey, Instant now, const CivilCalendar& calendar) {
    const std::optional<Instant> day = TalkIntent::parseDay(dayKey, calendar);
    if (!day)
        return {};
    return relativeDayName(*day, now, calendar);
}

QString relativeDayName(Instant moment, Instant now, const CivilCalendar& calendar) {
    // Civil day numbers: one calendar reading each, then plain arithmetic.
    return relativeDayName(moment, calendar.date(moment), calendar.date(now), calendar);
}

QString relativeDayName(Instant moment, const CivilDate& day, const CivilDate& today, const CivilCalendar& calendar) {
    const long long days = day.dayNumber() - today.dayNumber();
    if (days == 0)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("tomorrow");
    if (days == -1)
        return QStringLiteral("yesterday");
    if (days >= -6 && days <= 6)
        return format(QStringLiteral("EEEE"), moment, calendar);
    return format(QStringLiteral("EEEE, MMMM d"), moment, calendar);
}

QString cleanReplyText(const QString& input, Instant now, const CivilCalendar& calendar) {
    static const Regex taskReference(QStringLiteral("\\btask-[a-z]{2}\\b"), Regex::Case::sensitive);
    static const Regex isoDay(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"), Regex::Case::sensitive);
    static const Regex numberLine(QStringLiteral("(?m)^\\s*\\d{1,2}[.)]?\\s*(?=\\n|$)"), Regex::Case::sensitive);
    static const Regex yours(QStringLiteral("\\bYours\\b"), Regex::Case::sensitive);

    QString s = taskReference.replaceAll(input, u"that task");
    // Replaced from the last match to the first, so earlier ranges stay valid.
    const QList<RegexMatch> days = isoDay.allMatches(s);
    for (qsizetype i = days.size() - 1; i >= 0; --i) {
        const RegexMatch& m = days[i];
        s.replace(m.start(), m.end() - m.start(), relativeDayName(m.captured(s), now, calendar));
    }
    s = numberLine.replaceAll(s, u"");
    s.remove(QLatin1Char('"'));
    s = yours.replaceAll(s, u"waiting for you");
    return s.trimmed();
}

QString timeText(Instant moment, const CivilCalendar& calendar) {
    icu::DateFormat* f = formatter(QString(), calendar);
    if (!f) {
        const CivilDateTime wall = calendar.components(moment);
        return QStringLiteral("%1:%2").arg(wall.hour, 2, 10, QLatin1Char('0')).arg(wall.minute, 2, 10, QLatin1Char('0'));
    }
    icu::UnicodeString out;
    f->format(moment.unixSeconds() * 1000.0, out);
    return icutext::toQString(out);
}

}  // namespace qiro::TalkReplyText
