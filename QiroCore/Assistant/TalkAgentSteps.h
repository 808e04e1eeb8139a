#pragma once
// The pure pieces of the assistant's agent loop: the JSON request of one step,
// its size guard, the read tool a question needs before anything else, the
// rewrite of typed change operations, the write result handed back to the
// model, which failures earn a parse retry, and the loop's fixed sentences.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <exception>
#include <optional>

namespace qiro {

class Store;

namespace TalkAgentSteps {

inline constexpr int kMaxSteps = 6;
inline constexpr qsizetype kMaxToolResults = 6;
inline constexpr qsizetype kMaxRequestBytes = 120000;
inline constexpr int kMaxChangedTasks = 3;

const QString& sixStepLimitText();     // "I reached the six-step limit. Ask me to continue if there is more to do."
const QString& tooLargeText();         // "The read results are too large. Please narrow the task set."
const QString& stepFailedText();       // "The next step failed. Any saved changes are shown here with Undo."
const QString& liveResultsNote();      // "You have live read results. Answer the owner's question ..."
const QString& truncatedText();        // "More tasks match than were returned. ..."
const QString& typedChangeText();      // "Choose a typed task change and the tasks to edit."
const QString& staleTasksText();       // "Those tasks changed or weren't read. Please look them up again."
const QString& earlierChangesText();   // "Earlier changes are saved. Request the remaining changes together ..."
const QString& repeatedChangeText();   // "That change already ran; I stopped to avoid repeating it."
const QString& refusalReason();        // "Use the supported tools or read the task data before answering."

// "Previous reply could not be parsed: <sentence> Return a corrected intent using the same schema."
QString retryNote(const QString& formatSentence);

// The request of one step: the base request with "toolResults" (the list) and
// "stepsRemaining" (6 - stepIndex) when there are results, written with sorted
// keys and read back as UTF-8 (invalid sequences repaired). Throws JsonError.
QString stepRequest(const Json& base, const QList<Json>& toolResults, int stepIndex);
// More than 120,000 UTF-8 bytes.
bool exceedsRequestLimit(const QString& request);

// A decoding error of the JSON reader, a FormatFailure, any TalkIntent::Failure
// or OpenRouterError malformed.
bool isParseFailure(const std::exception_ptr& error);

// The read tool the owner's question needs first, or none.
AppCommandRegistry::Read expectedReadTool(const QString& words);

// edit_many operations take their typed action (a task action other than
// taskCreate, with ids) and an empty target; throws TalkToolFailure
// (typedChangeText) otherwise. Other operations stay as they are.
TalkIntent typedChangeOperations(const TalkIntent& intent);

// {"id", "title", "priority", "due"} of a task (due as a day key, "" without one).
Json taskRowPayload(const TaskItem& task, const CivilCalendar& calendar);
// The rows of the ids whose task still exists, in order.
Json taskRowsPayload(const QList<QUuid>& ids, const Store& store, const CivilCalendar& calendar);
// {"tool": "write", "changed", "messages", "rows"}.
Json writeResult(bool changed, const QStringList& messageTexts, const QList<QUuid>& listedIDs, const Store& store,
                 const CivilCalendar& calendar);

// The words lower-cased and split into runs of letters hold "all", "every",
// "each" or "both".
bool wordsCoverEverything(const QString& words);

}  // namespace TalkAgentSteps

}  // namespace qiro
