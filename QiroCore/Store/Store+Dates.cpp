// Due and start dates from words and from the field line. A due change keeps
// the task's roadmap span and its day blocks in step with the new due day, and
// the start date never after the due. Words are parsed by the store's date
// parser (the store calendar) at the store clock's time.

#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreDays.h"

#include <algorithm>

namespace qiro {

namespace {

bool isNoDate(const QString& trimmed) {
    return trimmed.toLower() == QStringLiteral("no date");
}

}  // namespace

// MARK: Words

QString Store::dayWords(Instant date) const {
    return storedays::dayWords(date, m_calendar);
}

QString Store::rewriteRecurrenceEnd(const QString& words) const {
    static const Regex kEnd(QStringLiteral(R"(\s+(?:and\s+)?(?:ending|ends?|end on|for)\s+(.+)$)"));
    const std::optional<RegexMatch> match = kEnd.firstMatch(words);
    if (!match || !match->has(1))
        return words;
    const QString head = words.left(match->start());
    QString phrase = match->captured(words, 1);
    // "for 3 weeks" is a length of time from now.
    if (match->captured(words).toLower().contains(QStringLiteral(" for ")))
        phrase = QStringLiteral("in ") + phrase;
    const std::optional<ParsedDate> end = dateParser().parse(phrase, now());
    if (!end || end->isRecurring)
        return words;
    return head + QStringLiteral(" ending ") + storedays::numericDate(end->date, m_calendar);
}

// MARK: Due

bool Store::applyDue(const QUuid& id, const QString& text) {
    requireMainThread();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;
    const QString trimmed = text.trimmed();
    const std::optional<ParsedDate> parsed = dateParser().parse(trimmed, now());
    if (!parsed && !trimmed.isEmpty() && !isNoDate(trimmed))
        return false;

    QString words = trimmed;
    if (parsed) {
        if (parsed->isRecurring)
            words = rewriteRecurrenceEnd(trimmed);
        const Instant first = std::min(current->startDate().value_or(parsed->date), parsed->date);
        const RoadmapSpan span{m_calendar.startOfDay(first), m_calendar.startOfDay(parsed->date)};
        if (!setSpan(id, span, false))
            return false;
        // A due change never gives a task a start date.
        if (!current->startDate())
            clearStartDate(id);
    }
    update(id, [&](TaskItem& t) {
        if (parsed)
            t.setDue(Due(parsed->date, parsed->hasTime, words, parsed->isRecurring));
        else
            t.setDue(std::nullopt);
        if (t.due() && t.startDate() && t.due()->date < *t.startDate())
            t.setStartDate(t.due()->date);
        if (!t.due())
            t.setStartDate(std::nullopt);
    });
    return true;
}

bool Store::setDue(const QUuid& id, const QString& words) {
    requireMainThread();
    const QString trimmed = words.trimmed();
    const std::optional<TaskItem> current = task(id);
    if (current && current->due() && !trimmed.isEmpty() && !isNoDate(trimmed)) {
        const std::optional<ParsedDate> parsed = dateParser().parse(trimmed, now());
        if (parsed && !parsed->isRecurring)
            return moveDueWithBlocks(id, parsed->date, parsed->hasTime, trimmed);
    }
    return applyDue(id, words);
}

bool Store::moveDueWithBlocks(const QUuid& id, Instant date, bool hasTime, const QString& words) {
    requireMainThread();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;
    const std::optional<Due> oldDue = current->due();

    // A date without a time takes the old due's time of day.
    Instant newDate = date;
    bool timed = hasTime;
    if (!hasTime && oldDue && oldDue->hasTime) {
        newDate = storedays::atWallTimeOf(oldDue->date, date, m_calendar);
        timed = true;
    }
    const Instant newDay = m_calendar.startOfDay(newDate);
    std::optional<Instant> newStart;
    if (current->startDate())
        newStart = std::min(m_calendar.startOfDay(*current->startDate()), newDay);
    std::optional<Instant> oldDueDay;
    if (oldDue)
        oldDueDay = m_calendar.startOfDay(oldDue->date);

    // The block on the old due day follows the due; the others stay where they
    // are as far as the days from the start to the new due day allow.
    const Instant lower = newStart.value_or(newDay);
    const bool relocated = relocateBlocks(id, [&](Instant blockDay) {
        if (oldDueDay && *oldDueDay == blockDay)
            return newDay;
        const Instant earlier = std::min(blockDay, newDay);
        return earlier < lower ? lower : earlier;
    });
    if (!relocated)
        return false;

    const bool keepWords = oldDue && oldDue->isRecurring;
    update(id, [&](TaskItem& t) {
        t.setDue(Due(newDate, timed, keepWords ? oldDue->string : words, keepWords));
        if (newStart)
            t.setStartDate(*newStart);
    });
    return true;
}

// MARK: Start date

void Store::clearStartDate(const QUuid& id) {
    update(id, [](TaskItem& t) { t.setStartDate(std::nullopt); });
}

bool Store::setStartDate(const QUuid& id, const QString& words) {
    requireMainThread();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) {
        clearStartDate(id);
        return true;
    }
    const std::optional<ParsedDate> parsed = dateParser().parse(trimmed, now());
    if (!parsed)
        return false;
    const Instant last = current->due() ? std::max(current->due()->date, parsed->date) : parsed->date;
    return setSpan(id, RoadmapSpan{m_calendar.startOfDay(parsed->date), m_calendar.startOfDay(last)}, false);
}

bool Store::applyStartDate(const QUuid& id, Instant start) {
    requireMainThread();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;
    const Instant startDay = m_calendar.startOfDay(start);
    const std::optional<Due> due = current->due();
    if (!due || m_calendar.startOfDay(due->date) < startDay)
        return setSpan(id, RoadmapSpan{startDay, startDay}, false);
    if (!setSpan(id, RoadmapSpan{startDay, m_calendar.startOfDay(due->date)}, false))
        return false;
    // The span write rewrote the due's words; the due itself stays as it was.
    update(id, [&](TaskItem& t) { t.setDue(due); });
    return true;
}

}  // namespace qiro
