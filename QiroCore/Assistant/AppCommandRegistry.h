#pragma once
// The catalogue of everything the assistant may ask the application to do: 107
// app actions and 7 read tools, each with the operation (or intent) fields it
// reads, an access level and a confirmation level. Plain data, no interface.
//
// Users: the instruction document (catalogueText), the step loop, tool dispatch
// and permission checks (Action from a raw string, the record's levels), the
// reply wording (title).
//
// Safety: the levels say what the model is told. What the app enforces is
// `needsOwnerConfirmation` (destructive, external and settings actions apply
// only after the owner's own act in the app) and `isOwnerOnly` (`confirm`
// never applies a pending change on a model's word). The dispatcher checks both.
//
// Threading: the record lists are built once (thread-safe) and never change;
// everything here may be called from any thread.

#include "QiroCore/Assistant/AppCommandTable.h"
#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

namespace qiro::AppCommandRegistry {

// The app actions. Ordinal = position in the table; the raw string is the case
// name (four are snake case: place_many, edit_many, open_page, agent_message).
enum class Action : int {
#define QIRO_ACTION_CASE(name, args, access, confirmation, summary) name,
    QIRO_APP_COMMANDS(QIRO_ACTION_CASE)
#undef QIRO_ACTION_CASE
};
inline constexpr int kActionCount = 0
#define QIRO_ACTION_COUNT(name, args, access, confirmation, summary) +1
    QIRO_APP_COMMANDS(QIRO_ACTION_COUNT)
#undef QIRO_ACTION_COUNT
    ;
static_assert(kActionCount == 107);

enum class Access { read, write, navigation, history, control, external };
enum class Confirmation { none, bulk, destructive, proposal, dialog };

// The read tools; `none` asks for no read.
enum class Read : int {
    none,
#define QIRO_READ_CASE(name, args) name,
    QIRO_READ_TOOLS(QIRO_READ_CASE)
#undef QIRO_READ_CASE
};

struct Tool {
    Action action = Action::taskComplete;
    QStringList arguments;  // operation field names, in catalogue order
    Access access = Access::write;
    Confirmation confirmation = Confirmation::bulk;
    QString summary;  // "" for most actions

    // "name(arg,arg): access / confirmation", then " — summary" when there is one.
    QString catalogueLine() const;
    friend bool operator==(const Tool&, const Tool&) = default;
};

struct ReadTool {
    Read read = Read::find_tasks;
    QStringList arguments;  // intent field names
    Access access = Access::read;
    Confirmation confirmation = Confirmation::none;
    friend bool operator==(const ReadTool&, const ReadTool&) = default;
};

// Every action in case order (107 entries) and every read case (8, `none` first).
const std::array<Action, kActionCount>& allActions();
const std::array<Read, 8>& allReads();

// Record i holds action i.
const QList<Tool>& tools();
// One record per read tool from find_tasks to agent_status; none for `none`.
const QList<ReadTool>& readTools();
// A copy of the action's record.
Tool tool(Action action);

// The header line "App command tools (name(args): access / confirmation):", a
// line feed, then the 107 catalogue lines joined by line feeds (none at the end).
QString catalogueText();

// Raw strings; the readers are exact (case-sensitive) and give none otherwise.
std::string_view rawValue(Action action);
std::string_view rawValue(Read read);
std::string_view rawValue(Access access);
std::string_view rawValue(Confirmation confirmation);
std::optional<Action> actionFromRaw(std::string_view raw);
std::optional<Action> actionFromRaw(const QString& raw);
inline std::optional<Action> actionFromRaw(const char* raw) {
    return actionFromRaw(std::string_view(raw));
}
std::optional<Read> readFromRaw(std::string_view raw);
std::optional<Access> accessFromRaw(std::string_view raw);
std::optional<Confirmation> confirmationFromRaw(std::string_view raw);

// JSON forms: the raw string; any other value throws JsonError naming the path.
Json toJson(Action action);
Json toJson(Read read);
Action actionFromJson(const Json& value, const std::string& path);
Read readFromJson(const Json& value, const std::string& path);

// The display title: a space between a lower-case and an upper-case ASCII
// letter, then each white-space separated word capitalised ("taskComplete" ->
// "Task Complete", "place_many" -> "Place_many").
QString title(Action action);

// True when the action may apply only after the owner's own act in the app (the
// Confirm button, or the owner's words asking for it as read by the app, never
// a model's reply): destructive confirmation, external access, or a settings
// change. Stricter than the model-facing levels (settingsOpenAtLogin is
// external / bulk there).
bool needsOwnerConfirmation(Action action);
// True for `confirm`: only the owner confirms. A `confirm` from a model reply
// never applies a pending change.
bool isOwnerOnly(Action action);

}  // namespace qiro::AppCommandRegistry
