#include "QiroCore/Assistant/TalkAgentSteps.h"

#include "QiroCore/Assistant/TalkDayKey.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <nlohmann/json.hpp>

namespace qiro::TalkAgentSteps {

namespace {

using Action = AppCommandRegistry::Action;
using Read = AppCommandRegistry::Read;

}  // namespace

const QString& sixStepLimitText() {
    static const QString text =
        QStringLiteral("I reached the six-step limit. Ask me to continue if there is more to do.");
    return text;
}

const QString& tooLargeText() {
    static const QString text = QStringLiteral("The read results are too large. Please narrow the task set.");
    return text;
}

const QString& stepFailedText() {
    static const QString text = QStringLiteral("The next step failed. Any saved changes are shown here with Undo.");
    return text;
}

const QString& liveResultsNote() {
    static const QString text = QStringLiteral(
        "You have live read results. Answer the owner's question in kind=chat, read=none, operations=[], using only "
        "these facts.");
    return text;
}

const QString& truncatedText() {
    static const QString text = QStringLiteral(
        "More tasks match than were returned. Increase the read limit or narrow the set before changing all of them.");
    return text;
}

const QString& typedChangeText() {
    static const QString text = QStringLiteral("Choose a typed task change and the tasks to edit.");
    return text;
}

const QString& staleTasksText() {
    static const QString text = QStringLiteral("Those tasks changed or weren't read. Please look them up again.");
    return text;
}

const QString& earlierChangesText() {
    static const QString text = QStringLiteral(
        "Earlier changes are saved. Request the remaining changes together in a new turn so I can show them for "
        "confirmation.");
    return text;
}

const QString& repeatedChangeText() {
    static const QString text = QStringLiteral("That change already ran; I stopped to avoid repeating it.");
    return text;
}

const QString& refusalReason() {
    static const QString text = QStringLiteral("Use the supported tools or read the task data before answering.");
    return text;
}

QString retryNote(const QString& formatSentence) {
    return QStringLiteral("Previous reply could not be parsed: ") + formatSentence +
           QStringLiteral(" Return a corrected intent using the same schema.");
}

QString stepRequest(const Json& base, const QList<Json>& toolResults, int stepIndex) {
    Json request = base;
    if (!toolResults.isEmpty()) {
        Json results = Json::array();
        for (const Json& result : toolResults)
            results.push_back(result);
        request["toolResults"] = std::move(results);
        request["stepsRemaining"] = kMaxSteps - stepIndex;
    }
    const std::string text = writeSortedJson(request);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool exceedsRequestLimit(const QString& request) {
    // Cheap bounds first: each UTF-16 unit is 1 to 3 bytes.
    if (request.size() > kMaxRequestBytes)
        return true;
    if (request.size() * 3 <= kMaxRequestBytes)
        return false;
    return request.toUtf8().size() > kMaxRequestBytes;
}

bool isParseFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const JsonError&) {
        return true;
    } catch (const nlohmann::json::exception&) {
        return true;
    } catch (const TalkIntent::FormatFailure&) {
        return true;
    } catch (const TalkIntent::Failure&) {
        return true;
    } catch (const OpenRouterError& e) {
        return e.failure() == OpenRouterFailure::malformed;
    } catch (...) {
        return false;
    }
}

Read expectedReadTool(const QString& words) {
    QString text = words.toLower();
    text.replace(QChar(0x2019), QLatin1Char('\''));
    static const Regex calendar(QStringLiteral("^(?:what(?:'s| is) on|show|list).*\\bcalendar(?: events)?\\b"),
                                Regex::Case::sensitive);
    static const Regex review(QStringLiteral("\\bweekly review\\b|^what should i do (?:next|first)"),
                              Regex::Case::sensitive);
    static const Regex status(
        QStringLiteral("^(?:how(?:'s| is).*going|what did kiv find|how much.*(?:spent|spend)|tell kiv\\b)"),
        Regex::Case::sensitive);
    static const Regex detail(
        QStringLiteral("^(?:how long.*take|when.*(?:start|creat|finish)|what reminders? (?:are )?on)"),
        Regex::Case::sensitive);
    if (calendar.hasMatch(text))
        return Read::free_time;
    if (review.hasMatch(text))
        return Read::find_tasks;
    if (status.hasMatch(text))
        return Read::agent_status;
    if (detail.hasMatch(text))
        return Read::get_task;
    return Read::none;
}

TalkIntent typedChangeOperations(const TalkIntent& intent) {
    TalkIntent out = intent;
    for (TalkOperation& operation : out.operations) {
        if (operation.action != Action::edit_many)
            continue;
        const std::optional<Action> typed = AppCommandRegistry::actionFromRaw(operation.target);
        const bool taskAction = typed && AppCommandRegistry::rawValue(*typed).starts_with("task") &&
                                *typed != Action::taskCreate;
        if (!taskAction || !operation.ids || operation.ids->isEmpty())
            talkToolFailure(typedChangeText());
        operation.action = *typed;
        operation.target.clear();
    }
    return out;
}

Json taskRowPayload(const TaskItem& task, const CivilCalendar& calendar) {
    Json row = Json::object();
    row["id"] = uuidToJson(task.id());
    row["title"] = toJson(task.content());
    row["priority"] = static_cast<int>(task.priority());
    row["due"] = toJson(task.due() ? talkDayKey(task.due()->date, calendar) : QString());
    return row;
}

Json taskRowsPayload(const QList<QUuid>& ids, const Store& store, const CivilCalendar& calendar) {
    Json rows = Json::array();
    for (const QUuid& id : ids) {
        if (const std::optional<TaskItem> task = store.task(id))
            rows.push_back(taskRowPayload(*task, calendar));
    }
    return rows;
}

Json writeResult(bool changed, const QStringList& messageTexts, const QList<QUuid>& listedIDs, const Store& store,
                 const CivilCalendar& calendar) {
    Json out = Json::object();
    out["tool"] = "write";
    out["changed"] = changed;
    Json messages = Json::array();
    for (const QString& text : messageTexts)
        messages.push_back(toJson(text));
    out["messages"] = std::move(messages);
    out["rows"] = taskRowsPayload(listedIDs, store, calendar);
    return out;
}

bool wordsCoverEverything(const QString& words) {
    static const QStringList all{QStringLiteral("all"), QStringLiteral("every"), QStringLiteral("each"),
                                 QStringLiteral("both")};
    QString current;
    const QString lower = words.toLower();
    const auto done = [&] {
        const bool hit = all.contains(current);
        current.clear();
        return hit;
    };
    for (const QChar c : lower) {
        if (c.isLetter())
            current += c;
        else if (!current.isEmpty() && done())
            return true;
    }
    return !current.isEmpty() && done();
}

}  // namespace qiro::TalkAgentSteps
