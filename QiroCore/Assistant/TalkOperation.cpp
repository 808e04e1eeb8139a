#include "QiroCore/Assistant/TalkOperation.h"

#include "QiroCore/Assistant/JsonSchema.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

constexpr std::array<std::string_view, 4> kScopeNames{"last", "open", "named", "query"};

}  // namespace

std::string_view rawValue(TalkOperation::Scope scope) {
    return kScopeNames[static_cast<std::size_t>(scope)];
}

std::optional<TalkOperation::Scope> talkOperationScopeFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < kScopeNames.size(); ++i)
        if (kScopeNames[i] == raw) return static_cast<TalkOperation::Scope>(i);
    return std::nullopt;
}

const std::array<std::string_view, 17>& TalkOperation::keys() {
    static constexpr std::array<std::string_view, 17> names{
        "ids",    "action", "scope", "target", "project",    "section",  "destination",    "value",   "values",
        "number", "notes",  "due",   "start",  "recurrence", "reminder", "reminderOffset", "duration"};
    return names;
}

TalkOperation::TalkOperation(AppCommandRegistry::Action action, Scope scope, QString target, QString value)
    : action(action), scope(scope), target(std::move(target)), value(std::move(value)) {}

Json TalkOperation::toJson() const {
    Json o = Json::object();
    if (ids) o["ids"] = recordjson::uuidList(*ids);
    o["action"] = AppCommandRegistry::toJson(action);
    o["scope"] = std::string(rawValue(scope));
    o["target"] = target.toStdString();
    o["project"] = project.toStdString();
    o["section"] = section.toStdString();
    o["destination"] = destination.toStdString();
    o["value"] = value.toStdString();
    o["values"] = recordjson::stringList(values);
    o["number"] = number;
    o["notes"] = notes.toStdString();
    o["due"] = due.toStdString();
    o["start"] = start.toStdString();
    o["recurrence"] = recurrence.toStdString();
    o["reminder"] = reminder.toStdString();
    o["reminderOffset"] = reminderOffset;
    o["duration"] = duration;
    return o;
}

TalkOperation TalkOperation::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkOperation op;
    if (const Json* list = o.find("ids")) op.ids = recordjson::uuidListFrom(*list, o.pathOf("ids"));
    op.action = recordjson::enumAt<AppCommandRegistry::Action>(
        o, "action", [](std::string_view raw) { return AppCommandRegistry::actionFromRaw(raw); });
    op.scope = recordjson::enumAt<Scope>(o, "scope", talkOperationScopeFromRaw);
    op.target = o.string("target");
    op.project = o.string("project");
    op.section = o.string("section");
    op.destination = o.string("destination");
    op.value = o.string("value");
    op.values = recordjson::stringListFrom(o.at("values"), o.pathOf("values"));
    op.number = o.integer("number");
    op.notes = o.string("notes");
    op.due = o.string("due");
    op.start = o.string("start");
    op.recurrence = o.string("recurrence");
    op.reminder = o.string("reminder");
    op.reminderOffset = o.integer("reminderOffset");
    op.duration = o.integer("duration");
    return op;
}

Json TalkOperation::schema() {
    QStringList actions;
    for (AppCommandRegistry::Action a : AppCommandRegistry::allActions()) {
        const std::string_view raw = AppCommandRegistry::rawValue(a);
        actions.append(QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    QStringList scopes;
    for (Scope s : kAllScopes) {
        const std::string_view raw = rawValue(s);
        scopes.append(QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())));
    }

    Json properties = Json::object();
    properties["ids"] = jsonschema::array(jsonschema::string(), 100);
    properties["action"] = jsonschema::stringEnum(actions);
    properties["scope"] = jsonschema::stringEnum(scopes);
    for (const char* key : {"target", "project", "section", "destination", "value"})
        properties[key] = jsonschema::string();
    properties["values"] = jsonschema::array(jsonschema::string(), 30);
    properties["number"] = jsonschema::integer(0, 100000);
    for (const char* key : {"notes", "due", "start", "recurrence", "reminder"}) properties[key] = jsonschema::string();
    properties["reminderOffset"] = jsonschema::integer(-1, 100000);
    properties["duration"] = jsonschema::integer(0, 600);
    return jsonschema::closedObject(std::move(properties));
}

const QString& TalkOperation::dayScheduleText() {
    static const QString text = [] {
        QString guide = QStringLiteral(
            "daySchedule plans today's open, unplaced tasks (due today and overdue) into free time on the Today "
            "planner in one change with one Undo. One daySchedule operation answers \"plan my day\", "
            "\"schedule/plan/place my tasks for today\", \"place them on the today calendar\", the plural \"my "
            "tasks\", \"everything for today\" and the follow-up \"place them\"; these mean the whole eligible set, "
            "never one task and never a change of due date. It needs no start time and no duration: a change to "
            "more than three tasks asks for the owner's confirmation, and the app uses the current time, each "
            "task's duration (30 minutes when it has none), its priority and the free time. Fields the operation "
            "does not need stay empty or at their defaults. Tasks that Kiv holds are left out unless the owner "
            "includes them explicitly. Never use taskDue or repeated taskPlace for a day plan; taskPlace is for "
            "one task at an explicit time.\n");
        guide += QStringLiteral(
            "You can perform every action in the action list; never refuse a supported app action. Express edits, "
            "batch creation, projects, sections, navigation, settings, replies to the hand-off agent, Undo and "
            "confirmation with kind=tools and operations, and leave the intent's top-level filters that are not "
            "needed at their defaults. The operations list is ordered, holds at most 20 operations and expresses "
            "only the owner's current explicit request. ids come only from read results of the current turn; "
            "otherwise name the tasks and the app resolves the names. scope=last is the tasks of the last result "
            "the owner refers to (it, that, this one, them, those); scope=open is the task open in the app when the "
            "owner speaks of it explicitly; scope=named is the task whose title stands in target, without a leading "
            "\"the\" or \"one\"; scope=query is every task that matches the intent's top-level filters (for example "
            "all overdue tasks), and the intent's selection (first, last, index) still applies. The app resolves "
            "ambiguity; never refuse an edit only because you lack task data. Natural wording authorises edits that "
            "Undo can reverse, without a command verb: \"Mark the hello world as p2 please\", \"make it p3\" and "
            "\"hello world is p1\" are taskPriority with number 2, 3 and 1; \"bump it to tomorrow\" is taskDue with "
            "value tomorrow; \"put it in Work\" is taskProject with destination Work; \"tag it errands\" is "
            "taskLabelsAdd with values [errands]; \"Mark it done\" is taskComplete; \"Change it to p3 then\" is "
            "taskPriority with number 3; \"Uncheck\" or \"reopen\" is taskUncomplete. Never turn a lookup into an "
            "edit.\n");
        guide += QStringLiteral(
            "Fields: ids are task ids; target names what the action applies to (the task title with named, the "
            "section for section actions, the old name for a filter rename, the task for learning actions, the "
            "kind of filter for viewFilter, the page for viewOpen); project narrows a target to a project or chooses "
            "the project of a new task or section (with section actions, the section's project); section selects a "
            "section (also the section of a new task); destination is the new project, section or parent of a move, "
            "or the parent of a new project; value is the requested new value (a title, a name, a date phrase, the "
            "text to write, \"true\" or \"false\" for a Boolean setting); values holds labels, the titles of several "
            "subtasks or several filter values; number is a priority as displayed (1 for P1 up to 4 for P4), a "
            "number of minutes (durations, relative reminders, the default reminder) or a one-based position for "
            "reordering; notes is the description of a new task; due, start, recurrence (\"every ...\") and reminder "
            "(an absolute date and time) are phrases for a new task, and due is also a new saved filter's date "
            "criterion; reminderOffset is a new task's reminder in minutes before its due (-1 none); duration is a "
            "new task's minutes (0 none). An empty text, an empty list and 0 (-1 for reminderOffset) mean not "
            "given. taskDue and taskStartDate: value is a local date phrase with an optional time; empty clears. "
            "taskRecurrence: \"every ...\" or empty to stop repeating. taskCreate: value is the title alone, and "
            "project, section, notes (description), values (labels), number (priority; 0 gives P4), due, start, "
            "recurrence, reminder (absolute), reminderOffset (minutes before; -1 none) and duration (minutes; 0 "
            "none) carry the rest: every date, time, repeat, priority, project, section, label, description, "
            "reminder and duration goes into its own field. Each operation has its own fields, so the tasks of one "
            "batch can differ in dates, reminders, descriptions and durations; several tasks are several taskCreate "
            "operations. Set project only when the owner names a project in this message; otherwise leave it empty "
            "and the task goes to the Inbox. taskDescription: value is the complete new description and notes stays "
            "empty; an empty value clears the description only when the owner asks for that. taskSubtask: one title "
            "goes in value with values empty; several titles go in values as the complete ordered list with value "
            "empty; the first title never stands in both fields, and titles the owner explicitly asks to repeat stay "
            "repeated. taskReminderAdd: value is the date and time of an absolute reminder, otherwise number is the "
            "minutes before. taskReminderRemove: value is \"all\" or the exact date or offset. taskReminderDefault: "
            "value \"true\" or \"false\". taskDuration: number minutes, 0 clears. taskPlace: value is the start date "
            "and time and number the minutes. taskUnplace clears the task's blocks. taskProject: destination is the "
            "project. taskSection: destination is the section, empty clears. projectMove: destination is the "
            "parent, empty for the top level. projectCreate: value is the name, destination the parent. "
            "sectionCreate: project and value (the name). Other section actions: target is the section and project "
            "its project. taskDelete, projectDelete, sectionDelete, sectionDeleteWithTasks, filterDelete, "
            "labelDelete, projectArchive, sectionArchive, agentCopyDraft, exportProject, taskCopyLink and every "
            "settings change ask for the owner's confirmation in the app; you cannot confirm your own action. Use "
            "confirm and cancel only for the owner's current yes (confirm, delete) or no (cancel). agentAnswer: "
            "value is the owner's exact answer. agentStop stops a hand-off and gives the task back; \"stop doing "
            "X\", \"take X back\" or \"cancel X\" said of a task that Kiv holds is agentStop, never taskComplete or "
            "an edit. agentRetry retries, agentAccept accepts the result, agentDismiss dismisses it, agentEditResult "
            "edits its body. agentAddSuggestions and agentHoldSuggestions accept or defer suggested subtasks; "
            "agentCopyDraft and agentHoldDraft copy or defer a draft; agentKeepWatching restarts a watch; "
            "agentAnswerDefault picks the suggested answer. agentLearnAccept (target the task, value \"about\" or "
            "\"brief\") adds the latest proposed instruction; agentLearnDecline declines it; agentLearnUndo removes "
            "an instruction accepted earlier. viewFilter: target is one of date, priorities, projects, labels, who, "
            "mark, and value or values select the filter; empty values clear that filter. viewDescending takes true "
            "or false; viewReset resets all view filters. viewOpen: target is Inbox, Today, Upcoming, Completed, "
            "Labels, Kiv, or a project, filter or label name; project selects the project when needed. viewSort "
            "values: manual, date, priority, name, added. viewGroup: none, date, priority, project, label, who. "
            "viewLayout: list, board, calendar, roadmap. viewCompleted: true or false. filterCreate: value is the "
            "name and each criterion goes into its own field: project one project name, number a priority (P1 to "
            "P4), values labels, due one of overdue, today, this week, no date; criteria never go into value, and "
            "without criteria the current view is saved. filterRename: target the old name, value the new one. "
            "Settings: the default reminder takes number minutes and value true or false; reset subtasks true or "
            "false; the time zone an IANA identifier; About me Markdown text. projectBrief (target the project) and "
            "settingsAbout: value is the words to write; to add or remember something, value is only the new fact "
            "in the owner's voice, never the command (\"Remember that I prefer morning meetings\" gives \"I prefer "
            "morning meetings.\"), and the app adds it to what is there; give the complete replacement only when "
            "the owner asks to replace, rewrite or change it to new words. activityOpen: scope open or named, for a "
            "task or a project. exportProject opens the normal save dialog and never writes to a path you choose. "
            "undo reverses the latest assistant change that can still be undone. Never claim success yourself: the "
            "app commits the change and writes the result, with Undo.\n");
        return guide + AppCommandRegistry::catalogueText();
    }();
    return text;
}

}  // namespace qiro
