#include "QiroDesign/Controls/KivDateEditor.h"

#include "QiroDesign/Controls/KivKeys.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>

#include <memory>

namespace qiro {

namespace {

Instant instantOf(const QDateTime& dt) {
    return dt.isValid() ? Instant::fromDateTime(dt) : Instant::fromDateTime(QDateTime::currentDateTimeUtc());
}

QDateTime dateTimeOf(Instant t) {
    return t.toDateTime();
}

QString localeName(const QString& locale) {
    return locale.isEmpty() ? text::collationLocale() : locale;
}

int localeFirstWeekday(const QString& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(icu::Locale(locale.toUtf8().constData()), status));
    if (U_FAILURE(status) || !cal)
        return 1;
    return int(cal->getFirstDayOfWeek(status));
}

}  // namespace

KivDateEditor::KivDateEditor(QObject* parent)
    : QObject(parent), m_selection(QDateTime::currentDateTime()), m_now(QDateTime::currentDateTime()) {}

void KivDateEditor::setSelection(const QDateTime& selection) {
    if (m_selection == selection || !selection.isValid())
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void KivDateEditor::setMinimum(const QVariant& minimum) {
    QVariant value;
    if (minimum.canConvert<QDateTime>() && minimum.toDateTime().isValid())
        value = minimum.toDateTime();
    if (m_minimum == value)
        return;
    m_minimum = value;
    Q_EMIT inputsChanged();
}

void KivDateEditor::setIncludesTime(bool on) {
    if (m_includesTime == on)
        return;
    m_includesTime = on;
    Q_EMIT inputsChanged();
}

void KivDateEditor::setNow(const QDateTime& now) {
    if (m_now == now || !now.isValid())
        return;
    m_now = now;
    Q_EMIT inputsChanged();
}

void KivDateEditor::setTimeZone(const QString& zone) {
    if (m_timeZone == zone)
        return;
    m_timeZone = zone;
    Q_EMIT inputsChanged();
}

void KivDateEditor::setFirstWeekday(int weekday) {
    if (m_firstWeekday == weekday || weekday < 0 || weekday > 7)
        return;
    m_firstWeekday = weekday;
    Q_EMIT inputsChanged();
}

void KivDateEditor::setLocale(const QString& locale) {
    if (m_locale == locale)
        return;
    m_locale = locale;
    Q_EMIT inputsChanged();
}

CivilCalendar KivDateEditor::calendar() const {
    const int first = m_firstWeekday > 0 ? m_firstWeekday : localeFirstWeekday(localeName(m_locale));
    return CivilCalendar(m_timeZone, first);
}

KivDateActions KivDateEditor::actions(Instant* selection) const {
    KivDateActions a;
    a.selection = selection;
    a.calendar = calendar();
    if (m_minimum.isValid())
        a.minimum = instantOf(m_minimum.toDateTime());
    a.includesTime = m_includesTime;
    a.now = instantOf(m_now);
    a.locale = m_locale;
    return a;
}

bool KivDateEditor::commit(Instant next) {
    setSelection(dateTimeOf(next));
    return true;
}

bool KivDateEditor::allows(const QDateTime& date) const {
    Instant scratch = instantOf(m_selection);
    return actions(&scratch).allows(instantOf(date));
}

bool KivDateEditor::allowsFrom(const QDateTime& date, const QVariant& minimum) const {
    Instant scratch = instantOf(m_selection);
    KivDateActions a = actions(&scratch);
    a.minimum.reset();
    if (minimum.canConvert<QDateTime>() && minimum.toDateTime().isValid())
        a.minimum = instantOf(minimum.toDateTime());
    return a.allows(instantOf(date));
}

bool KivDateEditor::choose(const QDateTime& day) {
    Instant next = instantOf(m_selection);
    return actions(&next).choose(instantOf(day)) && commit(next);
}

bool KivDateEditor::applyPhrase(const QString& text) {
    Instant next = instantOf(m_selection);
    return actions(&next).applyPhrase(text) && commit(next);
}

bool KivDateEditor::applyTime(const QString& text) {
    Instant next = instantOf(m_selection);
    return actions(&next).applyTime(text) && commit(next);
}

QVariant KivDateEditor::move(const QDateTime& from, int direction) {
    const MoveDirection d = KivKeys::moveDirection(direction);
    Instant next = instantOf(m_selection);
    const std::optional<Instant> focus = actions(&next).move(instantOf(from), d);
    if (!focus)
        return {};
    commit(next);
    return dateTimeOf(*focus);
}

QVariantList KivDateEditor::monthGridDays(const QDateTime& month) const {
    QVariantList out;
    for (Instant day : qiro::monthGridDays(instantOf(month), calendar()))
        out << dateTimeOf(day);
    return out;
}

QStringList KivDateEditor::weekdaySymbols() const {
    const QString locale = localeName(m_locale);
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(locale.toUtf8().constData()), status);
    int32_t count = 0;
    const icu::UnicodeString* names =
        U_SUCCESS(status) ? symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW)
                          : nullptr;
    const int first = calendar().firstWeekday();
    QStringList out;
    for (int i = 0; i < 7; ++i) {
        const int weekday = (i + first - 1) % 7 + 1;  // 1 = Sunday
        // ICU's list starts with an empty entry at index 0.
        out << (names && weekday < count ? icutext::toQString(names[weekday]) : QString::number(weekday));
    }
    return out;
}

QString KivDateEditor::monthTitle(const QDateTime& month) const {
    return formatDate(instantOf(month), calendar(), u"yMMMM", u"MMMM y");
}

QString KivDateEditor::dayLabel(const QDateTime& day) const {
    return formatDate(instantOf(day), calendar(), u"yMMMMEEEEd", u"EEEE, MMMM d, y");
}

QString KivDateEditor::dateText(const QDateTime& date) const {
    return formatDate(instantOf(date), calendar(), u"yMMMd", u"MMM d, y");
}

QString KivDateEditor::timeText(const QDateTime& date) const {
    return DueFormat::timeText(instantOf(date), calendar(), m_locale);
}

int KivDateEditor::dayOfMonth(const QDateTime& date) const {
    return calendar().date(instantOf(date)).day;
}

bool KivDateEditor::sameDay(const QDateTime& a, const QDateTime& b) const {
    return calendar().isSameDay(instantOf(a), instantOf(b));
}

bool KivDateEditor::sameMonth(const QDateTime& a, const QDateTime& b) const {
    const CivilCalendar cal = calendar();
    const CivilDate x = cal.date(instantOf(a));
    const CivilDate y = cal.date(instantOf(b));
    return x.year == y.year && x.month == y.month;
}

int KivDateEditor::monthKey(const QDateTime& date) const {
    const CivilDate d = calendar().date(instantOf(date));
    return d.year * 12 + d.month - 1;
}

QDateTime KivDateEditor::addingDays(const QDateTime& date, int days) const {
    const std::optional<Instant> t = calendar().adding(CalendarUnit::Day, days, instantOf(date));
    return t ? dateTimeOf(*t) : date;
}

QDateTime KivDateEditor::addingMonths(const QDateTime& date, int months) const {
    const std::optional<Instant> t = calendar().adding(CalendarUnit::Month, months, instantOf(date));
    return t ? dateTimeOf(*t) : date;
}

}  // namespace qiro
