#include "QiroCore/Assistant/OwnerRequestVerdict.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerValues.h"
#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"
#include "QiroCore/Store/Store.h"

#include <unicode/uspoof.h>

#include <QSet>

#include <algorithm>

namespace qiro::OwnerRequestVerdict {

namespace {

using A = AppCommandRegistry::Action;
using C = OwnerRequest::Change;
using Ask = OwnerRequest::Ask;

bool isHistory(A a) {
    return a == A::undo || a == A::redo || a == A::confirm || a == A::cancel;
}

// Changes that only move the view or open something to look at.
bool isViewLike(A a) {
    if (AppCommandRegistry::tool(a).access == AppCommandRegistry::Access::navigation)
        return a != A::dataImport && a != A::dataExport && a != A::backupOpen;
    return AppCommandRegistry::rawValue(a).starts_with("view") || a == A::taskCollapse || a == A::projectCollapse ||
           a == A::sectionCollapse || a == A::projectLayout;
}

bool isProposal(A a) {
    return TalkPreviews::proposalActions().contains(a);
}

bool is(const Ask& ask, std::initializer_list<C> changes) {
    for (C c : changes)
        if (ask.change == c)
            return true;
    return false;
}

bool noun(const Ask& ask, const char* n) {
    return ask.nouns.contains(QLatin1String(n));
}

bool particle(const Ask& ask, const char* p) {
    return ask.particles.contains(QLatin1String(p));
}

QStringList clauseWords(const Ask& ask) {
    return OwnerValues::nameWords(ask.clause);
}

bool clauseHas(const Ask& ask, const char* word) {
    return clauseWords(ask).contains(QLatin1String(word));
}

// The tasks the request's targets are: the value's for "add X to Y" and
// "remove X from Y", the object's otherwise.
QList<QUuid> targetTasks(const Ask& ask) {
    if (ask.change == C::add)
        return ask.valueNames.tasks;
    const bool fromValue = (is(ask, {C::remove, C::clear, C::unlabel}) && !ask.valueNames.tasks.isEmpty() &&
                            (ask.link == u"from" || ask.link == u"on" || ask.link == u"of" || ask.link == u"off"));
    return fromValue ? ask.valueNames.tasks : ask.object.tasks;
}

bool within(const QList<QUuid>& ids, const QList<QUuid>& allowed) {
    if (ids.isEmpty())
        return false;
    for (const QUuid& id : ids)
        if (!allowed.contains(id))
            return false;
    return true;
}

// A stored name among the names the request gives.
bool named(const QStringList& names, const QString& given) {
    QString bare = given.trimmed();
    while (bare.startsWith(u'@') || bare.startsWith(u'#'))
        bare.remove(0, 1);
    if (bare.isEmpty())
        return false;
    for (const QString& name : names)
        if (sameNameIgnoringCase(name, bare) || equalNames(name, bare) || OwnerValues::sameName(name, bare))
            return true;
    return false;
}

// The names a request writes for new things: its items without quote marks, kind words and articles.
QStringList newNames(const QStringList& items, std::initializer_list<const char*> kindWords) {
    QStringList out;
    for (const QString& item : items) {
        QStringList w = OwnerValues::nameWords(item);
        bool stripped = true;
        while (stripped && !w.isEmpty()) {
            stripped = false;
            for (const char* k : kindWords)
                if (w.front() == QLatin1String(k)) {
                    w.removeFirst();
                    stripped = true;
                    break;
                }
            for (const char* a : {"a", "an", "the", "new", "my", "called", "named", "titled", ":"})
                if (!w.isEmpty() && w.front() == QLatin1String(a)) {
                    w.removeFirst();
                    stripped = true;
                }
        }
        if (!w.isEmpty())
            out.append(w.join(u' '));
    }
    return out;
}

// The owner's value words are the destination's name, whether or not the
// store has it (the tool then says so).
bool valueNamed(const Ask& ask, const QString& destination, std::initializer_list<const char*> kindWords) {
    QStringList said = OwnerValues::nameWords(ask.value);
    while (!said.isEmpty() && (said.front() == u"the" || said.front() == u"my"))
        said.removeFirst();
    const QStringList wanted = OwnerValues::nameWords(destination);
    if (said.isEmpty() || wanted.isEmpty())
        return false;
    if (said == wanted)
        return true;
    for (const char* k : kindWords)
        if (said.back() == QLatin1String(k) && said.mid(0, said.size() - 1) == wanted)
            return true;
    return false;
}

bool sameWords(const QString& a, const QString& b) {
    const QStringList x = OwnerValues::nameWords(a);
    return !x.isEmpty() && x == OwnerValues::nameWords(b);
}

// The value words and particles together ("turn off", "to dark mode").
QString valueWords(const Ask& ask) {
    return ask.value + u' ' + ask.particles.join(u' ');
}

// MARK: Tasks created

bool createMatches(const TalkOperation& op, const Ask& ask, const Store& store) {
    // A project named without being the new task's place is a new project.
    const bool projectMade = noun(ask, "project") && ask.valueNames.projects.isEmpty() && op.project.isEmpty();
    if (!is(ask, {C::add}) || noun(ask, "subtask") || noun(ask, "comment") || noun(ask, "label") ||
        noun(ask, "section") || noun(ask, "filter") || projectMade)
        return false;
    QStringList projectNames;
    for (const Project& p : store.activeProjects())
        projectNames.append(p.name);
    const QuickAddParser& parser = store.quickAddParser();
    const Instant now = store.now();
    const QuickAddResult made = parser.parse(op.value, projectNames, now);

    // Where the owner put it: "to Home", "#Home".
    QString wantedProject;
    if (!ask.valueNames.projects.isEmpty())
        wantedProject = ask.valueNames.projects.front();
    QStringList candidates = ask.object.items;
    // "add milk to Home" read as the line "milk #Home", Home a project no one
    // has yet: the title before the link, the project the words after it.
    const bool madeNewProject =
        op.project.isEmpty() && made.projectName &&
        std::none_of(projectNames.cbegin(), projectNames.cend(),
                     [&](const QString& name) { return sameNameIgnoringCase(name, *made.projectName); });
    if (madeNewProject && !ask.value.isEmpty() && ask.valueNames.projects.isEmpty() &&
        OwnerValues::nameWords(ask.value).contains(OwnerValues::nameWords(*made.projectName).join(u' '))) {
        candidates = {ask.object.words};
        wantedProject = *made.projectName;
    } else if (!ask.value.isEmpty() && ask.valueNames.projects.isEmpty() && ask.valueNames.sections.isEmpty()) {
        candidates = {ask.object.words + u' ' + ask.link + u' ' + ask.value};  // "add talk to Bob": one title
    }
    for (const QString& item : candidates) {
        QString title = item;
        const QuickAddResult said = parser.parse(title, projectNames, now);
        const QStringList saidWords = newNames({said.content}, {"task", "todo", "item", "reminder"});
        const QStringList madeWords = newNames({made.content}, {"task", "todo", "item"});
        if (saidWords.isEmpty() || saidWords != madeWords)
            continue;
        const QString saidProject = said.projectName.value_or(wantedProject);
        const QString madeProject = !op.project.isEmpty() ? op.project : made.projectName.value_or(QString());
        const bool inboxOnly = saidProject.isEmpty() && (madeProject.isEmpty() || sameNameIgnoringCase(madeProject, store.inbox().name));
        if (!inboxOnly && !(sameNameIgnoringCase(saidProject, madeProject) || equalNames(saidProject, madeProject)))
            continue;
        // Every field the operation sets, the owner gave.
        const QString opDue = !op.recurrence.isEmpty() ? op.recurrence : op.due;
        if (!opDue.isEmpty() || made.due) {
            const QString madeDue = !opDue.isEmpty() ? opDue : made.due->string;
            if (!said.due || !OwnerValues::sameDate(madeDue, said.due->string.isEmpty() ? title : said.due->string, store))
                continue;
        } else if (said.due) {
            continue;
        }
        const std::optional<int> madePriority =
            op.number != 0 ? std::optional<int>(int(op.number))
                           : (made.priority ? std::optional<int>(int(*made.priority)) : std::nullopt);
        const std::optional<int> saidPriority = said.priority ? std::optional<int>(int(*said.priority)) : std::nullopt;
        if (madePriority.value_or(4) != saidPriority.value_or(4))
            continue;
        QStringList madeLabels = op.values + made.labels;
        bool labelsFit = true;
        for (const QString& l : madeLabels)
            labelsFit = labelsFit && (l.isEmpty() || named(said.labels, l));
        if (!labelsFit)
            continue;
        if (!op.notes.isEmpty() || !op.start.isEmpty() || op.duration != 0 || !op.section.isEmpty())
            continue;
        if ((!op.reminder.isEmpty() || op.reminderOffset >= 0) && said.reminders.isEmpty() && !noun(ask, "reminder"))
            continue;
        return true;
    }
    return false;
}

// MARK: Settings

bool settingMatches(A action, const TalkOperation& op, const Ask& ask) {
    if (ask.object.setting != action && ask.valueNames.setting != action)
        return false;
    if (!is(ask, {C::turn, C::set, C::move}))
        return false;
    const bool enables = ask.verb == u"enable" || ask.verb == u"activate";
    const bool disables = ask.verb == u"disable" || ask.verb == u"deactivate";
    const QString words = ask.object.words + u' ' + valueWords(ask);
    switch (action) {
    case A::settingsOpenAtLogin:
    case A::settingsResetSubtasks: {
        std::optional<bool> want = OwnerValues::onOff(valueWords(ask));
        if (enables || disables) {
            if (want && *want != enables)
                return false;
            want = enables;
        }
        const std::optional<bool> got = TalkResolution::onOffValue(op.value.trimmed());
        return want && got && *want == *got;
    }
    case A::settingsAppearance: {
        const bool off = particle(ask, "off") || disables;
        const std::optional<QString> want = OwnerValues::appearance(words, off);
        return want && want->compare(op.value.trimmed(), Qt::CaseInsensitive) == 0;
    }
    case A::settingsWeekStart: {
        const std::optional<QString> want = OwnerValues::weekday(words);
        return want && want->compare(op.value.trimmed(), Qt::CaseInsensitive) == 0;
    }
    case A::settingsTextSize: {
        const std::optional<std::int64_t> want = OwnerValues::textSize(valueWords(ask).trimmed().isEmpty() ? words : valueWords(ask));
        return want && *want == op.number;
    }
    case A::settingsTimeZone:
        return OwnerValues::sameZone(ask.value, op.value);
    case A::settingsDefaultReminder: {
        const std::optional<bool> off = OwnerValues::onOff(valueWords(ask));
        const std::optional<bool> got = TalkResolution::onOffValue(op.value.trimmed());
        if (off && !*off)
            return got && !*got;
        const std::optional<std::int64_t> want = OwnerValues::minutes(ask.value);
        return want && *want == op.number && got.value_or(true);
    }
    default:
        return false;
    }
}

// MARK: One request

bool sameLabels(const QStringList& given, const QStringList& allowed) {
    if (given.isEmpty())
        return false;
    for (const QString& l : given)
        if (!named(allowed, l))
            return false;
    return true;
}

QStringList labelsOf(const OwnerRequest::Names& names) {
    QStringList out = names.labels;
    for (const QString& item : names.items) {
        QString bare = item.trimmed();
        for (const char* k : {"the label ", "label ", "the tag ", "tag ", "labels ", "tags "})
            if (bare.startsWith(QLatin1String(k), Qt::CaseInsensitive))
                bare = bare.mid(qstrlen(k));
        out.append(bare);
    }
    return out;
}

bool opValuesAmong(const TalkOperation& op, const QStringList& allowed) {
    QStringList given = op.values;
    if (!op.value.trimmed().isEmpty())
        given.prepend(op.value);
    given.removeAll(QString());
    return sameLabels(given, allowed);
}

bool entityNamed(const TalkOperation& op, const QStringList& names) {
    const QString given = op.target.isEmpty() ? op.project : op.target;
    return named(names, given);
}

// The action's value is the one the request gives, and its change the one asked.
bool taskChangeMatches(A action, const TalkOperation& op, const Ask& ask, const Store& store) {
    const QString value = ask.value;
    switch (action) {
    case A::taskComplete: return is(ask, {C::complete});
    case A::taskCompleteForever:
        return is(ask, {C::complete}) && (particle(ask, "forever") || (particle(ask, "for") && particle(ask, "good")) ||
                                          clauseHas(ask, "forever"));
    case A::taskCompleteReset: return is(ask, {C::complete}) && (particle(ask, "reset") || clauseHas(ask, "reset"));
    case A::taskUncomplete: return is(ask, {C::reopen});
    case A::taskDue:
        if (is(ask, {C::clear, C::remove}) && (noun(ask, "date") || noun(ask, "due") || noun(ask, "deadline")))
            return op.value.trimmed().isEmpty();
        if (!is(ask, {C::move, C::set}) || noun(ask, "start"))
            return false;
        if (op.value.trimmed().isEmpty())
            return OwnerValues::nameWords(value).join(u' ').startsWith(QLatin1String("no date")) ||
                   OwnerValues::nameWords(value).join(u' ').startsWith(QLatin1String("no due"));
        return OwnerValues::sameDate(value, op.value, store) ||
               (value.startsWith(QLatin1String("due "), Qt::CaseInsensitive) &&
                OwnerValues::sameDate(value.mid(4), op.value, store));
    case A::taskStartDate:
        return is(ask, {C::move, C::set}) && noun(ask, "start") && OwnerValues::sameDate(value, op.value, store);
    case A::taskRecurrence:
        return is(ask, {C::set, C::repeat, C::move}) && OwnerValues::sameDate(value, op.value, store);
    case A::taskPriority: {
        if (!is(ask, {C::set, C::prioritize, C::move}))
            return false;
        const std::optional<int> want = OwnerValues::priority(value.isEmpty() ? ask.clause : value);
        // The value is the priority and nothing else ("p1", "priority 2").
        if (!value.isEmpty() && !OwnerValues::onlyPriority(value))
            return false;
        return want && *want == op.number;
    }
    case A::taskRename: return is(ask, {C::rename}) && sameWords(value, op.value);
    case A::taskProject:
        return is(ask, {C::move, C::set}) &&
               ((ask.valueNames.unread.isEmpty() && named(ask.valueNames.projects, op.destination)) ||
                valueNamed(ask, op.destination, {"project", "list"}));
    case A::taskSection:
        return is(ask, {C::move, C::set}) &&
               ((ask.valueNames.unread.isEmpty() && named(ask.valueNames.sections, op.destination)) ||
                valueNamed(ask, op.destination, {"section"}));
    case A::taskLabelsAdd:
        if (is(ask, {C::label}))
            return opValuesAmong(op, labelsOf(ask.valueNames));
        return is(ask, {C::add}) && opValuesAmong(op, labelsOf(ask.object));
    case A::taskLabelsRemove:
        if (is(ask, {C::unlabel}))
            return opValuesAmong(op, labelsOf(ask.valueNames.items.isEmpty() ? ask.object : ask.valueNames));
        return is(ask, {C::remove}) && opValuesAmong(op, labelsOf(ask.object));
    case A::taskLabelsClear:
        return is(ask, {C::clear, C::remove, C::unlabel}) && (noun(ask, "label") || noun(ask, "tag"));
    case A::taskDuration: {
        if (!is(ask, {C::set, C::move}))
            return false;
        const std::optional<std::int64_t> want = OwnerValues::minutes(value);
        return want && *want == op.number;
    }
    case A::taskPlace:
        return is(ask, {C::move, C::set}) && (noun(ask, "calendar") || noun(ask, "time") || ask.link == u"at") &&
               OwnerValues::sameDate(value, op.value, store);
    case A::taskUnplace:
        return is(ask, {C::clear, C::remove}) && (noun(ask, "calendar") || ask.verb == u"unschedule" ||
                                                  ask.verb == u"unplace");
    case A::taskReminderAdd:
        if (is(ask, {C::remind}))
            return op.number > 0 ? OwnerValues::minutes(value).value_or(-1) == op.number &&
                                       OwnerValues::nameWords(value).contains(QStringLiteral("before"))
                                 : OwnerValues::sameDate(value, op.value, store);
        return false;
    case A::taskReminderRemove:
        return is(ask, {C::remove, C::clear}) && noun(ask, "reminder");
    case A::taskReminderDefault: {
        if (!is(ask, {C::set, C::turn}) || !noun(ask, "reminder") ||
            !(clauseHas(ask, "usual") || clauseHas(ask, "default")))
            return false;
        // "turn off the default reminder for Call Dad": that task's own exclusion, on or off as asked.
        const std::optional<bool> want = OwnerValues::onOff(valueWords(ask));
        const std::optional<bool> got = TalkResolution::onOffValue(op.value.trimmed());
        return want && got && *want == *got;
    }
    case A::taskSubtask: {
        if (!is(ask, {C::add}) || !noun(ask, "subtask"))
            return false;
        const QStringList said = newNames(ask.object.items, {"subtask", "subtasks", "sub-task"});
        QStringList given = op.values;
        if (!op.value.trimmed().isEmpty())
            given.prepend(op.value);
        given.removeAll(QString());
        if (given.isEmpty())
            return false;
        for (const QString& g : given) {
            const QString w = OwnerValues::nameWords(g).join(u' ');
            if (!said.contains(w))
                return false;
        }
        return true;
    }
    case A::taskComment: return is(ask, {C::comment}) && sameWords(value, op.value);
    case A::taskDuplicate: return is(ask, {C::duplicate}) && !noun(ask, "link") && !noun(ask, "draft");
    case A::taskDelete:
        return is(ask, {C::remove}) && !noun(ask, "date") && !noun(ask, "due") && !noun(ask, "label") &&
               !noun(ask, "tag") && !noun(ask, "reminder") && !noun(ask, "calendar") && !noun(ask, "favorite");
    case A::taskReorder:
        return is(ask, {C::move}) && (particle(ask, "up") || particle(ask, "down") || clauseHas(ask, "top") ||
                                      clauseHas(ask, "bottom"));
    case A::taskIndent: return is(ask, {C::indent});
    case A::taskOutdent: return is(ask, {C::outdent});
    case A::taskCopyLink: return is(ask, {C::duplicate}) && noun(ask, "link");
    case A::agentStart: return is(ask, {C::handOff});
    case A::agentStop: return is(ask, {C::takeBack});
    case A::agentRetry: return is(ask, {C::retry});
    case A::agentAccept: return is(ask, {C::accept});
    case A::agentDismiss: return is(ask, {C::dismiss});
    case A::agentAnswer:
        return is(ask, {C::answer}) && (op.value.trimmed().isEmpty() || sameWords(value, op.value));
    case A::agentAnswerDefault:
        return is(ask, {C::answer, C::accept}) && (clauseHas(ask, "suggested") || clauseHas(ask, "default"));
    case A::agentAddSuggestions: return is(ask, {C::add, C::accept}) && noun(ask, "suggestion");
    case A::agentHoldSuggestions: return is(ask, {C::hold}) && noun(ask, "suggestion");
    case A::agentHoldDraft: return is(ask, {C::hold}) && (noun(ask, "draft") || noun(ask, "result"));
    case A::agentCopyDraft: return is(ask, {C::duplicate}) && (noun(ask, "draft") || noun(ask, "result"));
    case A::agentKeepWatching: return is(ask, {C::keepWatching});
    case A::agentLearnAccept: return is(ask, {C::remember});
    case A::agentLearnDecline: return is(ask, {C::decline});
    case A::agentLearnUndo: return is(ask, {C::forget});
    case A::agent_message: return is(ask, {C::message}) && sameWords(value, op.value);
    default: return false;
    }
}

bool entityChangeMatches(A action, const TalkOperation& op, const Ask& ask) {
    const OwnerRequest::Names& o = ask.object;
    switch (action) {
    case A::projectCreate:
        return is(ask, {C::add}) && noun(ask, "project") &&
               newNames(o.items, {"project", "projects", "list"}).contains(OwnerValues::nameWords(op.value).join(u' '));
    case A::projectRename: return is(ask, {C::rename}) && entityNamed(op, o.projects) && sameWords(ask.value, op.value);
    case A::projectArchive: return is(ask, {C::archive}) && entityNamed(op, o.projects);
    case A::projectRestore: return is(ask, {C::unarchive}) && entityNamed(op, o.projects);
    case A::projectDelete: return is(ask, {C::remove}) && entityNamed(op, o.projects);
    case A::projectDuplicate: return is(ask, {C::duplicate}) && entityNamed(op, o.projects);
    case A::projectMove:
        return is(ask, {C::move}) && entityNamed(op, o.projects) &&
               (op.destination.isEmpty() ? false : named(ask.valueNames.projects, op.destination));
    case A::projectReorder:
        return is(ask, {C::move}) && entityNamed(op, o.projects) && (particle(ask, "up") || particle(ask, "down"));
    case A::projectFavorite:
    case A::filterFavorite: {
        const QStringList& names = action == A::projectFavorite ? o.projects : o.filters;
        const std::optional<bool> value = TalkResolution::onOffValue(op.value.trimmed());
        const bool adds = is(ask, {C::favorite}) || (is(ask, {C::add}) && noun(ask, "favorite"));
        const bool removes = is(ask, {C::unfavorite}) || (is(ask, {C::remove}) && noun(ask, "favorite"));
        if (!(adds || removes) || !entityNamed(op, names))
            return false;
        return value.value_or(true) == adds;
    }
    case A::projectColor:
        return is(ask, {C::color, C::set}) && entityNamed(op, o.projects) && sameWords(ask.value, op.value);
    case A::sectionCreate:
        return is(ask, {C::add}) && noun(ask, "section") &&
               newNames(o.items, {"section", "sections", "column"}).contains(OwnerValues::nameWords(op.value).join(u' ')) &&
               (op.project.isEmpty() || named(ask.valueNames.projects, op.project));
    case A::sectionRename:
        return is(ask, {C::rename}) && named(o.sections, op.target.isEmpty() ? op.section : op.target) &&
               sameWords(ask.value, op.value);
    case A::sectionArchive: return is(ask, {C::archive}) && named(o.sections, op.target.isEmpty() ? op.section : op.target);
    case A::sectionRestore: return is(ask, {C::unarchive}) && named(o.sections, op.target.isEmpty() ? op.section : op.target);
    case A::sectionDelete:
    case A::sectionDeleteWithTasks:
        return is(ask, {C::remove}) && named(o.sections, op.target.isEmpty() ? op.section : op.target);
    case A::sectionMove:
        return is(ask, {C::move}) && named(o.sections, op.target.isEmpty() ? op.section : op.target) &&
               named(ask.valueNames.projects, op.destination);
    case A::sectionReorder:
        return is(ask, {C::move}) && named(o.sections, op.target.isEmpty() ? op.section : op.target) &&
               (particle(ask, "up") || particle(ask, "down"));
    case A::labelCreate:
        return is(ask, {C::add}) && noun(ask, "label") &&
               newNames(o.items, {"label", "labels", "tag"}).contains(OwnerValues::nameWords(op.value).join(u' '));
    case A::labelRename: return is(ask, {C::rename}) && named(o.labels, op.target) && sameWords(ask.value, op.value);
    case A::labelDelete: return is(ask, {C::remove}) && named(o.labels, op.target);
    case A::filterCreate:
        return is(ask, {C::add}) && noun(ask, "filter") && op.project.isEmpty() && op.number == 0 &&
               op.values.isEmpty() && op.due.isEmpty() &&
               newNames(o.items, {"filter", "filters"}).contains(
                   OwnerValues::nameWords(op.value.isEmpty() ? op.target : op.value).join(u' '));
    case A::filterRename: return is(ask, {C::rename}) && named(o.filters, op.target) && sameWords(ask.value, op.value);
    case A::filterDelete: return is(ask, {C::remove}) && named(o.filters, op.target);
    case A::exportProject: return is(ask, {C::exportData}) && entityNamed(op, o.projects);
    case A::dataExport:
        return is(ask, {C::exportData}) && o.projects.isEmpty();
    case A::dataImport: return is(ask, {C::importData});
    case A::backupOpen: return is(ask, {C::backups});
    case A::daySchedule:
        return is(ask, {C::plan}) || (is(ask, {C::move}) && (noun(ask, "day") || noun(ask, "week")));
    default: return false;
    }
}

bool isTaskSet(A action) {
    if (action == A::taskCreate)
        return false;
    const std::string_view raw = AppCommandRegistry::rawValue(action);
    return raw.starts_with("task") || raw.starts_with("agent");
}

}  // namespace

bool confirms(const OwnerRequest& request, const std::optional<TalkPending>& pending) {
    if (!pending || !pending->confirmation)
        return false;
    if (request.reply == OwnerRequest::Reply::yes)
        return true;
    if (request.reply != OwnerRequest::Reply::yesDelete)
        return false;
    for (const TalkOperation& operation : pending->intent.operations)
        if (TalkPreviews::isDestructive(operation))
            return true;
    return false;
}

QList<C> changesFor(A action) {
    QList<C> out;
    static const QList<C> all{C::complete, C::reopen,   C::move,        C::set,      C::prioritize, C::rename,
                              C::remove,   C::clear,    C::label,       C::unlabel,  C::add,        C::remind,
                              C::comment,  C::duplicate, C::handOff,    C::takeBack, C::retry,      C::accept,
                              C::dismiss,  C::answer,   C::keepWatching, C::hold,    C::message,    C::indent,
                              C::outdent,  C::archive,  C::unarchive,   C::favorite, C::unfavorite, C::color,
                              C::plan,     C::exportData, C::importData, C::backups, C::turn,       C::remember,
                              C::forget,   C::decline,  C::repeat,      C::collapse, C::describe};
    for (C c : all) {
        switch (action) {
        case A::taskComplete:
        case A::taskCompleteForever:
        case A::taskCompleteReset: if (c == C::complete) out << c; break;
        case A::taskUncomplete: if (c == C::reopen) out << c; break;
        case A::taskDue:
        case A::taskStartDate:
        case A::taskRecurrence:
        case A::taskDuration:
        case A::taskPlace: if (c == C::move || c == C::set || c == C::repeat || c == C::clear) out << c; break;
        case A::taskPriority: if (c == C::set || c == C::prioritize || c == C::move) out << c; break;
        case A::taskRename:
        case A::projectRename:
        case A::sectionRename:
        case A::labelRename:
        case A::filterRename: if (c == C::rename) out << c; break;
        case A::taskProject:
        case A::taskSection:
        case A::projectMove:
        case A::sectionMove:
        case A::taskReorder: if (c == C::move || c == C::set) out << c; break;
        case A::taskLabelsAdd: if (c == C::label || c == C::add) out << c; break;
        case A::taskLabelsRemove:
        case A::taskLabelsClear: if (c == C::unlabel || c == C::remove || c == C::clear) out << c; break;
        case A::taskSubtask:
        case A::taskCreate: if (c == C::add) out << c; break;
        case A::taskComment: if (c == C::comment || c == C::add) out << c; break;
        case A::taskDuplicate:
        case A::projectDuplicate: if (c == C::duplicate) out << c; break;
        case A::taskDelete:
        case A::projectDelete:
        case A::sectionDelete:
        case A::sectionDeleteWithTasks:
        case A::labelDelete:
        case A::filterDelete: if (c == C::remove) out << c; break;
        case A::agentStart: if (c == C::handOff) out << c; break;
        case A::agentStop: if (c == C::takeBack) out << c; break;
        default: break;
        }
    }
    return out;
}

Verdict judge(const TalkOperation& op, const QList<QUuid>& ids, const OwnerRequest& request, const Store& store,
              Source source) {
    Verdict verdict;
    const A action = op.action;
    if (isHistory(action)) {
        bool asked = false;
        switch (action) {
        case A::undo: asked = request.history == OwnerRequest::History::undo; break;
        case A::redo: asked = request.history == OwnerRequest::History::redo; break;
        case A::confirm: asked = request.reply == OwnerRequest::Reply::yes; break;
        default: asked = request.reply == OwnerRequest::Reply::no; break;
        }
        verdict.kind = asked && source == Source::turn ? Verdict::Kind::applies : Verdict::Kind::refused;
        return verdict;
    }
    if (isViewLike(action)) {
        verdict.kind = source == Source::turn ? Verdict::Kind::applies : Verdict::Kind::asks;
        return verdict;
    }
    if (isProposal(action)) {
        verdict.kind = Verdict::Kind::asks;
        return verdict;
    }
    if (!request.asksChange()) {
        bool ruledOut = request.question;
        for (const Ask& ask : request.asks)
            ruledOut = ruledOut || ask.negated || ask.keeps;
        verdict.kind = source == Source::turn && ruledOut ? Verdict::Kind::refused : Verdict::Kind::asks;
        return verdict;
    }
    const bool taskSet = isTaskSet(action);
    for (const Ask* ask : request.requests()) {
        bool fits = false;
        if (action == A::taskCreate) {
            fits = createMatches(op, *ask, store);
        } else if (AppCommandRegistry::rawValue(action).starts_with("settings")) {
            fits = settingMatches(action, op, *ask);
        } else if (taskSet) {
            fits = taskChangeMatches(action, op, *ask, store) && within(ids, targetTasks(*ask));
        } else if (action == A::place_many) {
            // Blocks on the day plan only when the owner plans or blocks time: a move is a date.
            fits = (is(*ask, {C::plan}) || (is(*ask, {C::move, C::set}) && (noun(*ask, "calendar") || clauseHas(*ask, "block")))) &&
                   within(ids, targetTasks(*ask));
        } else {
            fits = entityChangeMatches(action, op, *ask);
        }
        if (!fits)
            continue;
        // One name that is several things, with no word to say which: asked.
        if (ask->object.severalKinds)
            break;
        // "it" over a list of more than one: which one?
        if (taskSet && !ask->object.oneOf.isEmpty()) {
            verdict.kind = request.grantsNothing() ? Verdict::Kind::asks : Verdict::Kind::whichTask;
            verdict.candidates = ask->object.oneOf;
            return verdict;
        }
        // A sentence not read whole grants nothing by itself.
        if (request.grantsNothing())
            break;
        // A title the owner named that several tasks share: which one?
        if (taskSet && !ask->object.everything) {
            for (const QList<QUuid>& group : ask->object.sharedTitles) {
                bool touches = false;
                for (const QUuid& id : ids)
                    touches = touches || group.contains(id);
                if (touches) {
                    verdict.kind = Verdict::Kind::whichTask;
                    verdict.candidates = group;
                    return verdict;
                }
            }
        }
        verdict.kind = Verdict::Kind::applies;
        return verdict;
    }
    verdict.kind = Verdict::Kind::asks;
    return verdict;
}

bool looksAlike(const QString& a, const QString& b) {
    if (a == b)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* checker = uspoof_open(&status);
    if (U_FAILURE(status) || !checker)
        return false;
    uspoof_setChecks(checker, USPOOF_CONFUSABLE, &status);
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    const int32_t result = uspoof_areConfusable(checker, reinterpret_cast<const UChar*>(x.utf16()), int32_t(x.size()),
                                                reinterpret_cast<const UChar*>(y.utf16()), int32_t(y.size()), &status);
    uspoof_close(checker);
    return U_SUCCESS(status) && result != 0;
}

std::optional<QString> ownerWordsFor(const TalkOperation& op, const QUuid& task, const OwnerRequest& request,
                                     const Store& store) {
    const std::optional<TaskItem> item = store.task(task);
    if (!item)
        return std::nullopt;
    const QList<C> kinds = changesFor(op.action);
    const QList<QUuid> ids = op.ids.value_or(QList<QUuid>());
    for (const Ask* ask : request.requests()) {
        if (!kinds.contains(ask->change))
            continue;
        const OwnerRequest::Names& target = ask->change == C::add ? ask->valueNames : ask->object;
        if (target.points || target.own || target.everything || target.words.trimmed().isEmpty())
            return std::nullopt;
        const QString title = OwnerNames::nameKey(item->content());
        for (const QString& words : target.items)
            if (TalkQueries::containsWholePhrase(OwnerNames::nameKey(words), title))
                return std::nullopt;
        QString said = target.words.trimmed();
        for (const QString& words : target.items)
            if (!OwnerValues::nameWords(words).isEmpty()) {
                said = words.trimmed();
                break;
            }
        // A title that only looks like the owner's words is always told apart.
        if (looksAlike(item->content(), said))
            return said;
        // A task beside one the owner named needs no words of its own; a task
        // in place of what the owner named does.
        for (const QUuid& id : ids)
            if (target.tasks.contains(id))
                return std::nullopt;
        return said;
    }
    return std::nullopt;
}

}  // namespace qiro::OwnerRequestVerdict
