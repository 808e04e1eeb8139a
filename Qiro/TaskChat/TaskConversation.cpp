#include "Qiro/TaskChat/TaskConversation.h"

#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Model/TaskResult.h"
#include "QiroCore/Parsing/ReplyCleaning.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qiro {

QString dollarText(std::int64_t micros) {
    // QString::number is locale-independent: the point stays a point.
    return QLatin1Char('$') + QString::number(double(micros) / 1'000'000.0, 'f', 2);
}

QString elapsedText(Instant start, Instant now) {
    const double interval = now.secondsSince2001 - start.secondsSince2001;
    const qint64 seconds = interval > 0 ? qint64(std::floor(interval)) : 0;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString recordTimeText(Instant at, Instant now, const CivilCalendar& calendar) {
    return RecordTimeTexts(now, calendar).text(at);
}

RecordTimeTexts::RecordTimeTexts(Instant now, const CivilCalendar& calendar)
    : m_calendar(calendar), m_today(calendar.date(now)) {}

QString RecordTimeTexts::text(Instant at) {
    // Today: the locale's short time ("6:13 AM", "06:13"); earlier: month and day.
    const CivilDateTime civil = m_calendar.components(at);
    if (civil.date == m_today) {
        const int minute = civil.hour * 60 + civil.minute;
        if (const auto hit = m_minutes.constFind(minute); hit != m_minutes.cend())
            return *hit;
        return *m_minutes.insert(minute, formatDate(at, m_calendar, u"jmm", u"h:mm a"));
    }
    const long long day = civil.date.dayNumber();
    if (const auto hit = m_days.constFind(day); hit != m_days.cend())
        return *hit;
    return *m_days.insert(day, formatDate(at, m_calendar, u"MMMd", u"MMM d"));
}

QString sourceSiteName(const QUrl& url) {
    const QString host = url.host();
    return host.startsWith(QStringLiteral("www.")) ? host.mid(4) : host;
}

QString resultBodyWithDetail(const TaskResult& result) {
    const auto* ready = result.handoff ? result.handoff->as<AgentHandoff::Outcome::Ready>() : nullptr;
    if (!ready || ready->detail.isEmpty() || result.body.contains(ready->detail) ||
        cleanMarkdownLinks(result.body) == cleanMarkdownLinks(ready->detail))
        return result.body;
    return result.body + QStringLiteral("\n\n") + ready->detail;
}

std::optional<TaskResult> recordReceiptResult(const Comment& comment, const TaskItem& task) {
    if (comment.author != Comment::Author::agent)
        return std::nullopt;
    std::optional<TaskResult> candidate;
    if (comment.resultReceipt)
        candidate = *comment.resultReceipt;
    else if (task.result() && task.result()->body == comment.body)
        candidate = *task.result();
    if (!candidate || candidate->handoffFailure || SystemWords::isStopText(candidate->body))
        return std::nullopt;
    if (candidate->handoff && !candidate->handoff->as<AgentHandoff::Outcome::Ready>() &&
        !candidate->handoff->as<AgentHandoff::Outcome::Done>())
        return std::nullopt;
    return candidate;
}

std::optional<QString> recordEntryText(const Comment& comment) {
    if (comment.author == Comment::Author::agent && comment.draft &&
        comment.body.trimmed() == comment.draft->trimmed())
        return std::nullopt;
    return comment.body;
}

}  // namespace qiro
