#pragma once
// One change a model proposes inside an intent (or the app builds itself): the
// app action to run, how its tasks are chosen, and the values to set. An intent
// carries an ordered list of them; the dispatcher runs them through the
// permission checks and the tool handlers. An operation is a proposal, never a
// permission: whether it may apply is `AppCommandRegistry`'s and the
// dispatcher's to say.
//
// JSON (a model's reply and the saved conversation): one object keyed by the
// field names. Written: every key, "ids" only when present (UUID strings), the
// enumerations as raw strings, integers as integers. Read strictly: "ids" absent
// or null is absent, else an array of UUID strings; every other key is required
// with a value of its type (a string, an array of strings for "values", an
// integer for "number", "reminderOffset" and "duration"); "action" and "scope"
// must be raw values exactly (case-sensitive); unknown keys are ignored; nothing
// is trimmed, clamped or looked up loosely. Any failure throws JsonError naming
// the key. Bounds are the intent decoder's to check.
//
// A plain value; any thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

class TalkOperation {
public:
    // How the affected tasks are chosen: the last result the owner refers to,
    // the task open in the app, the task titled in `target`, or every task the
    // intent's filters select.
    enum class Scope { last, open, named, query };
    static constexpr std::array<Scope, 4> kAllScopes{Scope::last, Scope::open, Scope::named, Scope::query};

    // The 17 fields, in order; the names are also the JSON keys. An empty text,
    // an empty list and 0 (-1 for reminderOffset) mean "not given".
    std::optional<QList<QUuid>> ids;  // only from the current turn's read results
    AppCommandRegistry::Action action = AppCommandRegistry::Action::taskComplete;
    Scope scope = Scope::last;
    QString target;   // the task title (named), section, filter, page, ...
    QString project;  // narrows the target, or the project of a new task/section
    QString section;
    QString destination;      // the new project, section or parent of a move
    QString value;            // the requested new value
    QStringList values;       // labels, several subtask titles, several filter values
    std::int64_t number = 0;  // a priority as shown (1 = P1), minutes, or a position
    QString notes;            // a new task's description
    QString due;
    QString start;
    QString recurrence;
    QString reminder;
    std::int64_t reminderOffset = -1;  // minutes before the due; -1 none
    std::int64_t duration = 0;         // minutes; 0 none

    // The field names in order.
    static const std::array<std::string_view, 17>& keys();

    // taskComplete, last, no target, no value (for containers).
    TalkOperation() = default;
    // The four given fields; ids absent, texts and lists empty, number 0,
    // reminderOffset -1, duration 0.
    TalkOperation(AppCommandRegistry::Action action, Scope scope, QString target, QString value);

    Json toJson() const;
    static TalkOperation fromJson(const Json& value, const std::string& path = {});

    // The JSON schema of one operation offered to the model, built anew on each
    // call: type object, additionalProperties false, the 17 properties with their
    // bounds, "required" all 17 names sorted by character code ("ids" included,
    // so a model held to it always sends the key).
    static Json schema();

    // The operations guide of the instruction documents: three paragraphs (the
    // day plan, operations in general, fields and actions), each ending in a line
    // feed, then the catalogue text. Built once; the same for the process's life.
    static const QString& dayScheduleText();

    // All 17 fields; an absent `ids` differs from an empty list.
    friend bool operator==(const TalkOperation& a, const TalkOperation& b) = default;
};

std::string_view rawValue(TalkOperation::Scope scope);
std::optional<TalkOperation::Scope> talkOperationScopeFromRaw(std::string_view raw);

}  // namespace qiro
