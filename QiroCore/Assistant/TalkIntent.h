#pragma once
// The structured answer a model returns for one step of an assistant turn:
// what to look up, which earlier result it refers to, what to do, what to say.
// Every model step yields exactly one intent (`decodeReply`); the local talk
// matcher builds them without a model (TalkMatch::localIntent).
//
// An intent is data, never permission. `origin` says where it came from: one
// read from JSON (a model's reply, or a saved conversation) is `modelReply`,
// and nothing it proposes applies on its word alone; destructive, external and
// settings actions and every pending change wait for the owner's own act in
// the app (AppCommandRegistry::needsOwnerConfirmation, isOwnerOnly).
//
// The implementation is split by concern: TalkIntent.cpp (record, enumerations,
// lenient JSON, encoding, equality, schema, rules text), TalkIntent+Decoding.cpp
// (reply repair and validation), TalkIntent+Query.cpp (task evaluation, days,
// selection), TalkIntent+Grounding.cpp (correction against the owner's words).
//
// A plain value; any thread, except `matchingTasks`, which reads the store on
// the main thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/TaskItem.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

namespace qiro {

class Store;

class TalkIntent {
public:
    // Enumerations: raw values equal the case names; the first case is the default.
    enum class Holder { any, owner, kiv };
    enum class Kind { query, reference, action, create, chat, tools };
    enum class DateFilter { any, today, todayOnly, overdue, upcoming, range, undated };
    enum class Status { open, any, needsYou, withAgent, waiting, done, ready };
    enum class Field { none, description, due, labels, priority, project };
    enum class Action { none, complete, reschedule, start, open };
    enum class Scope { last, query };
    enum class Selection { all, first, last, index };

    // Where the intent came from. Not one of the 27 fields: never encoded, never compared.
    // `runOutcome`: the task changes a hand-off run's outcome proposes, decided on
    // text the owner never saw (research, the task's notes and comments).
    enum class Origin { app, modelReply, runOutcome };

    // Why a model's reply was refused: one sentence addressed to the model.
    class FormatFailure : public std::exception {
    public:
        explicit FormatFailure(QString reason);
        const QString& reason() const noexcept { return m_reason; }
        // The reason, for callers that show an error's description.
        const QString& errorDescription() const noexcept { return m_reason; }
        const char* what() const noexcept override { return m_what.constData(); }

    private:
        QString m_reason;
        QByteArray m_what;
    };

    // A reference to a previous result that cannot be followed (`selectedIDs`),
    // or voice preferences the instruction builder cannot use.
    class Failure : public std::exception {
    public:
        enum class Case { invalid, missingReference };
        explicit Failure(Case which) : m_case(which) {}
        Case which() const noexcept { return m_case; }
        const char* what() const noexcept override;

    private:
        Case m_case;
    };

    // The 27 fields, in order (also the coding keys' and the encoded form's order).
    AppCommandRegistry::Read read = AppCommandRegistry::Read::none;
    QList<QUuid> readIDs;
    Holder holder = Holder::any;
    Kind kind = Kind::query;
    DateFilter due = DateFilter::any;
    QString from;           // "YYYY-MM-DD", inclusive
    QString to;             // "YYYY-MM-DD", inclusive
    QString completedFrom;  // "YYYY-MM-DD", inclusive
    QString completedTo;    // "YYYY-MM-DD", inclusive
    QString project;        // includes its subprojects
    QString label;
    std::int64_t priority = 0;  // 0 any, 1 (P1, highest) to 4
    Status status = Status::open;
    QString text;  // the owner's key words
    QString section;
    QString parent;  // title of a task whose subtasks are wanted
    bool hasReminder = false;
    Field field = Field::none;
    std::int64_t limit = 8;  // visible rows, 1 to 100
    Action action = Action::none;
    Scope scope = Scope::last;
    Selection selection = Selection::all;
    std::int64_t index = 0;  // one-based, for selection index
    QString date;            // "YYYY-MM-DD" for a reschedule
    QString reply;           // brief prose for a chat step
    QString title;
    QList<TalkOperation> operations;

    Origin origin = Origin::app;

    // The empty intent: every field at its default (limit 8, not 0).
    TalkIntent() = default;

    // The coding keys, in field order.
    static const std::array<std::string_view, 27>& keys();

    // MARK: JSON (TalkIntent.cpp)

    // Lenient reading of an intent object: a key absent or null keeps the
    // default; a wrong JSON type or an unknown raw value throws JsonError (the
    // first such key, in field order); unknown keys are ignored. "operations"
    // items are read strictly (TalkOperation). Marks the intent `modelReply`.
    static TalkIntent fromJson(const Json& value, const std::string& path = {});
    // All 27 keys, always, in field order.
    Json toJson() const;

    // All 27 fields; operations compare in order. `origin` is not compared.
    friend bool operator==(const TalkIntent& a, const TalkIntent& b);

    // MARK: What the model is told (TalkIntent.cpp)

    // The intent rules of the instruction documents (4,116 ASCII characters).
    static const QString& systemPrompt();
    // The intent's JSON schema for the structured response format, built anew on
    // each call; "required" lists all 27 property names sorted by character code.
    static Json schema();
    // {"type": "string", "enum": values}.
    static Json stringEnum(const QStringList& values);

    // MARK: Model replies (TalkIntent+Decoding.cpp)

    // Turns a model's raw reply into a trusted intent: repairs a fixed list of
    // harmless deviations (a code fence, enumeration spelling and aliases, day
    // words, numbers and Booleans as text, operation defaults, two kind repairs)
    // and refuses everything else. Day words use `now` in `calendar` (callers pass
    // the store's clock and calendar, never the system's). Throws FormatFailure
    // with the sentence for the model, or JsonError when the repaired object does
    // not decode (formatFailure words it). The result is marked `modelReply`.
    // Pure, but `calendar` is used, not copied: one calendar per thread.
    static TalkIntent decodeReply(QByteArrayView data, Instant now, const CivilCalendar& calendar);
    // The sentence for any error of decodeReply: a FormatFailure's reason, the
    // invalid-type sentence for a decoding error (JsonError), else the
    // not-a-complete-intent sentence.
    static QString formatFailure(const std::exception& error);
    static QString formatFailure(const std::exception_ptr& error);

    // MARK: Task questions (TalkIntent+Query.cpp)

    // The store's tasks that the intent's filters select, in result order (due,
    // undated last; priority; childOrder; id text). Ignores `limit`. Never fails:
    // a filter nothing satisfies gives an empty list. The id sets come from the
    // application's hand-off state (pass empty sets when the intent needs none).
    // Main thread (reads the store once: snapshot, clock, calendar, reminders).
    QList<TaskItem> matchingTasks(const Store& store, const QSet<QUuid>& ownerAttentionIDs,
                                  const QSet<QUuid>& agentWorkIDs, const QSet<QUuid>& readyIDs) const;
    // The start of the named day in the calendar, or none: exactly "YYYY-MM-DD"
    // pieces of 4, 2 and 2 characters, a year 1-9999, and a day that exists.
    static std::optional<Instant> parseDay(const QString& text, const CivilCalendar& calendar);
    // "YYYY-MM-DD" of the moment's day in the calendar.
    static QString dayText(Instant moment, const CivilCalendar& calendar);
    static QString dayText(const CivilDate& day);
    // The ids of the previous result that `selection` names. Throws
    // Failure(missingReference) without a previous result or for an index outside it.
    QList<QUuid> selectedIDs(const std::optional<QList<QUuid>>& previous) const;

    // MARK: The owner's words (TalkIntent+Grounding.cpp)

    // A copy corrected against the owner's own message: filters a query-like
    // message names, completion words, a tagged label over a project of the same
    // name, due days and priorities, completion ranges, selection words. Tools
    // intents come back unchanged. Uses no model and no tasks. `origin` is kept.
    TalkIntent grounded(const QString& message, Instant now, const CivilCalendar& calendar,
                        const QStringList& projectNames, const QStringList& labels) const;
};

std::string_view rawValue(TalkIntent::Holder v);
std::string_view rawValue(TalkIntent::Kind v);
std::string_view rawValue(TalkIntent::DateFilter v);
std::string_view rawValue(TalkIntent::Status v);
std::string_view rawValue(TalkIntent::Field v);
std::string_view rawValue(TalkIntent::Action v);
std::string_view rawValue(TalkIntent::Scope v);
std::string_view rawValue(TalkIntent::Selection v);

// Exact (case-sensitive) readers of the raw values; none for any other text.
// Defined for the eight enumerations of TalkIntent.
template <typename Enum>
std::optional<Enum> talkIntentEnumFromRaw(std::string_view raw);
// Every case of one of the eight enumerations, in declaration order.
template <typename Enum>
const QList<Enum>& talkIntentEnumCases();

}  // namespace qiro
