#pragma once
// The read tools the model asks during a turn: "find_tasks", "get_task",
// "agent_status" (task rows with a query echo and spend totals), "free_time",
// and the lists of projects, labels and saved filters. The result is a JSON
// object handed to the model as data at its next step, with the ids of the
// tasks that got a row (the receipt later steps name tasks from).
//
// Rows are bounded three ways: the intent's limit (at most 100), 48,000 bytes
// of the rows' compact JSON, and per-field caps in user-perceived characters
// (titles 500, descriptions and progress 4,000, results 6,000). Ids are upper
// case, days "YYYY-MM-DD" in the store calendar, timestamps UTC with whole
// seconds and "Z", money in micro-dollars, durations in minutes.
//
// Reads the store on the main thread; the application state and the calendar's
// entries of the asked day come as values. Changes nothing.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Rules/CalendarEntry.h"

#include <QList>
#include <QUuid>

namespace qiro::TalkReadTools {

inline constexpr std::size_t kRowBudgetBytes = 48000;

struct ReadResult {
    Json object;
    QList<QUuid> taskIDs;  // the tasks that got a row, in row order
};

// Calendar input of "free_time": the entries of the intent's day and whether
// the owner has calendar events on.
struct Calendar {
    QList<CalendarEntry> entries;
    bool enabled = false;
};

// The tool the intent's `read` names. Throws TalkToolFailure "Choose a read
// tool." for none, "That task no longer exists. Look it up again." for a read
// id without a task, and "Which day should I use?" for a day it cannot read.
ReadResult runReadTool(const TalkIntent& intent, const TalkToolContext& context, const Calendar& calendar = {});

// One task row (16 keys; 26 when detailed).
Json taskReadRow(const TaskItem& task, bool detailed, const TalkToolContext& context);
// {"id", "name", "options"} of a saved filter.
Json savedFilterRow(const SavedFilter& filter);
// {"prompt", "options", "allowFreeText"}; an empty object without a question.
Json questionRow(const std::optional<AgentQuestion>& question);
// The task counts as the assistant's work (the "work" rule of who).
bool isAssistantWork(const TaskItem& task, const TalkToolContext& context);
// No direct run and the assistant's work, or a direct run that records no spend.
bool spendUnknown(const TaskItem& task, const TalkToolContext& context);
// The last `count` user-perceived characters of the text.
QString lastCharacters(const QString& text, int count);

}  // namespace qiro::TalkReadTools
