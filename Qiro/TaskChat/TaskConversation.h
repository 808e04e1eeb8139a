#pragma once
// The task conversation's pure readings of one task: a record entry's time,
// which result's receipt belongs under an entry, the text an entry shows above
// its draft, a source's site name and a result's body with its ready detail
// (the spend lines a direct run shows are QiroCore's SpendLines). The task
// detail's readings (TaskDetailReadings.cpp) call these with its state.
//
// Plain functions of their arguments; any thread.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/SpendLines.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

class QUrl;

namespace qiro {

class TaskItem;
struct Comment;
struct TaskResult;

// Micro-dollars as "$%.2f" of dollars, whatever the locale ("$0.12").
QString dollarText(std::int64_t micros);


// The elapsed whole seconds as "m:ss" (minutes never carried into hours);
// a start after now reads "0:00".
QString elapsedText(Instant start, Instant now);

// Today (in the calendar's zone): the locale's short time; else month and day.
QString recordTimeText(Instant at, Instant now, const CivilCalendar& calendar);

// recordTimeText for the many entries of one record against one `now`: each
// earlier day's text and each of today's minutes is formatted once (the
// formatting is the costly part; most comments share days).
class RecordTimeTexts {
public:
    RecordTimeTexts(Instant now, const CivilCalendar& calendar);
    QString text(Instant at);

private:
    const CivilCalendar& m_calendar;
    CivilDate m_today;
    QHash<long long, QString> m_days;
    QHash<int, QString> m_minutes;
};

// The host of the address without one leading "www."; "" without a host.
QString sourceSiteName(const QUrl& url);

// The result's body, then a blank line and the ready detail when the body
// does not already say it (also once Markdown links are cleaned).
QString resultBodyWithDetail(const TaskResult& result);

// The result whose answer receipt goes under an agent entry: its own receipt,
// else the task's result when the bodies are equal; none for failures, limit
// stops and outcomes other than ready or done.
std::optional<TaskResult> recordReceiptResult(const Comment& comment, const TaskItem& task);

// The body an entry shows; none for an agent entry whose body is its draft
// (trimmed of white space and line breaks).
std::optional<QString> recordEntryText(const Comment& comment);

}  // namespace qiro
