#include "QiroCore/Assistant/TalkPermissions.h"

#include "QiroCore/Assistant/TalkActionNames.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"
#include "QiroCore/Parsing/Regex.h"

#include <QHash>

namespace qiro::TalkPermissions {

namespace {

using A = Action;

bool isLetter(char32_t c, bool inRun) {
    if (QChar::isLetter(c))
        return true;
    // A combining mark stays with the letter before it ("café" written decomposed).
    return inRun && QChar::category(c) == QChar::Mark_NonSpacing;
}

// The runs of letters as lower-case copies.
QStringList lowerLetterWords(const QString& text) {
    QStringList out;
    for (QStringView w : letterWords(text))
        out.append(w.toString().toLower());
    return out;
}

const QStringList kCourtesy{QStringLiteral("please"), QStringLiteral("can"), QStringLiteral("could"),
                            QStringLiteral("would"), QStringLiteral("you"), QStringLiteral("kiv")};

QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list)
        out.append(QString::fromLatin1(w));
    return out;
}

QHash<A, QStringList> buildVerbs() {
    QHash<A, QStringList> v;
    auto put = [&](std::initializer_list<A> actions, const QStringList& list) {
        for (A a : actions)
            v.insert(a, list);
    };
    put({A::taskComplete, A::taskCompleteForever, A::taskCompleteReset}, words({"complete", "finish", "check", "mark"}));
    put({A::taskUncomplete}, words({"uncomplete", "uncheck", "reopen", "mark", "undo"}));
    put({A::taskDue, A::taskStartDate, A::taskRecurrence},
        words({"set", "change", "move", "reschedule", "postpone", "defer", "push", "clear", "remove", "repeat", "make",
               "schedule", "stop"}));
    put({A::taskPriority}, words({"set", "change", "make", "prioritize"}));
    put({A::taskRename, A::projectRename, A::sectionRename, A::filterRename, A::labelRename},
        words({"rename", "change", "call"}));
    put({A::taskDescription, A::agentEditResult, A::projectBrief, A::settingsAbout},
        words({"edit", "set", "change", "update", "clear", "remove", "write"}));
    put({A::taskProject, A::taskSection, A::taskReorder, A::projectMove, A::projectReorder, A::sectionReorder},
        words({"move", "put", "reorder", "place"}));
    put({A::taskLabelsAdd, A::taskLabelsRemove, A::taskLabelsClear},
        words({"add", "remove", "clear", "label", "tag", "untag", "change"}));
    put({A::taskDuration, A::taskPlace, A::taskUnplace},
        words({"set", "change", "schedule", "place", "move", "clear", "remove", "reserve", "block"}));
    put({A::taskReminderAdd, A::taskReminderRemove, A::taskReminderDefault},
        words({"add", "set", "remind", "remove", "clear", "use", "disable", "enable"}));
    put({A::taskCreate, A::taskSubtask, A::taskComment, A::projectCreate, A::sectionCreate, A::labelCreate,
         A::filterCreate},
        words({"add", "create", "remind", "schedule", "comment", "say", "write"}));
    put({A::taskDuplicate, A::projectDuplicate}, words({"duplicate", "copy", "clone"}));
    put({A::taskDelete, A::projectDelete, A::sectionDelete, A::sectionDeleteWithTasks, A::filterDelete,
         A::labelDelete},
        words({"delete", "remove"}));
    put({A::taskCollapse, A::projectCollapse, A::sectionCollapse}, words({"collapse", "expand", "hide", "show"}));
    put({A::agentStart}, words({"start", "delegate", "hand", "give", "ask"}));
    put({A::agentStop}, words({"stop", "cancel", "take"}));
    put({A::agentAnswer}, words({"answer", "reply", "tell", "say", "respond", "choose"}));
    put({A::agentRetry}, words({"retry", "restart", "try"}));
    put({A::agentAccept}, words({"accept", "approve", "use", "keep"}));
    put({A::agentDismiss}, words({"dismiss", "reject", "discard"}));
    put({A::agentAddSuggestions}, words({"add", "accept"}));
    put({A::agentHoldSuggestions, A::agentHoldDraft}, words({"hold", "defer", "skip", "not"}));
    put({A::agentCopyDraft}, words({"copy"}));
    put({A::agentKeepWatching}, words({"keep", "watch", "restart"}));
    put({A::agentAnswerDefault}, words({"choose", "use", "accept", "answer"}));
    put({A::agentLearnAccept}, words({"remember", "add", "accept", "keep"}));
    put({A::agentLearnDecline}, words({"decline", "reject", "skip"}));
    put({A::agentLearnUndo}, words({"forget", "undo", "remove"}));
    put({A::projectArchive, A::sectionArchive}, words({"archive"}));
    put({A::projectRestore, A::sectionRestore}, words({"restore", "unarchive"}));
    put({A::projectFavorite, A::filterFavorite}, words({"favorite", "unfavorite", "add", "remove", "set"}));
    put({A::projectColor}, words({"set", "change", "color", "make"}));
    put({A::projectLayout, A::viewLayout}, words({"set", "change", "switch", "use", "show"}));
    put({A::viewOpen, A::open_page, A::activityOpen}, words({"open", "go"}));
    put({A::viewSort}, words({"sort", "order", "set", "change"}));
    put({A::viewGroup}, words({"group", "set", "change"}));
    put({A::viewCompleted}, words({"show", "hide", "set", "include", "exclude"}));
    put({A::viewFilter, A::viewDescending, A::viewReset},
        words({"filter", "set", "change", "show", "hide", "clear", "reset", "sort"}));
    put({A::settingsDefaultReminder, A::settingsResetSubtasks, A::settingsTimeZone},
        words({"set", "change", "enable", "disable", "turn", "use"}));
    put({A::place_many, A::daySchedule}, words({"schedule", "plan", "place", "plcace", "put", "block"}));
    put({A::edit_many}, words({"set", "change", "move", "make", "edit"}));
    put({A::agent_message}, words({"tell", "ask", "say", "steer", "message"}));
    put({A::exportProject}, words({"export"}));
    put({A::undo}, words({"undo"}));
    put({A::cancel}, words({"no", "cancel", "never", "nevermind"}));
    put({A::filterEdit}, words({"change", "edit", "update", "clear", "reset"}));
    put({A::sectionMove}, words({"move", "transfer"}));
    put({A::taskIndent, A::taskOutdent}, words({"indent", "outdent", "move", "make", "promote"}));
    put({A::taskCopyLink}, words({"copy", "get"}));
    put({A::settingsAppearance, A::settingsWeekStart, A::settingsTextSize, A::settingsOpenAtLogin},
        words({"set", "change", "switch", "use", "turn", "make", "enable", "disable", "open", "launch", "start"}));
    put({A::dataImport}, words({"import", "open"}));
    put({A::dataExport}, words({"export", "open"}));
    put({A::backupOpen}, words({"restore", "open", "show"}));
    put({A::redo}, words({"redo"}));
    return v;
}

const QStringList kConfirmPhrases{
    QStringLiteral("yes"),         QStringLiteral("yes please"), QStringLiteral("yes confirm"),
    QStringLiteral("confirm"),     QStringLiteral("confirm delete"), QStringLiteral("delete"),
    QStringLiteral("delete it"),   QStringLiteral("do it"),      QStringLiteral("yes delete it"),
};

const QStringList kRefusalPhrases{
    QStringLiteral("can't"),          QStringLiteral("cannot"),           QStringLiteral("unable"),
    QStringLiteral("not able"),       QStringLiteral("don't support"),    QStringLiteral("do not support"),
    QStringLiteral("not supported"),  QStringLiteral("can't access"),
};

const QStringList kStopVerbs = words({"stop", "cancel", "halt", "quit"});
const QStringList kCompleteLeadVerbs = words({"complete", "finish", "check", "tick"});
const QStringList kCompleteWords = words({"done", "complete", "completed", "finished"});
const QStringList kQuestionLeads = words({"find", "show", "list", "search", "read", "what", "which", "anything", "how",
                                          "when", "who", "why", "where", "is", "are", "did", "does"});
const QStringList kSpoilingWrites = words({"move", "make", "set", "change", "delete", "remove", "add", "complete", "stop",
                                           "start", "place", "schedule", "label", "tag"});
const QStringList kReadPrefixes{QStringLiteral("tell me about "), QStringLiteral("tell me the status"),
                                QStringLiteral("tasks due "), QStringLiteral("tasks overdue")};

QString straightApostrophes(QString text) {
    return text.replace(QChar(0x2019), QLatin1Char('\''));
}

QStringList split(const QStringList& pieces, const QString& separator) {
    QStringList out;
    for (const QString& piece : pieces)
        out.append(piece.split(separator));
    return out;
}

const Regex& quotedNamePattern() {
    static const Regex pattern(QStringLiteral(u"[\"\u201C][^\"\u201D]*[\"\u201D]|(?<![\\p{L}])'[^']*'(?![\\p{L}])"),
                               Regex::Case::sensitive);
    return pattern;
}

}  // namespace

const QSet<Action>& completionActions() {
    static const QSet<Action> set{A::taskComplete, A::taskCompleteForever, A::taskCompleteReset};
    return set;
}

QList<QStringView> letterWords(QStringView text) {
    QList<QStringView> out;
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (isLetter(c, start >= 0)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            out.append(text.mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    if (start >= 0)
        out.append(text.mid(start));
    return out;
}

QStringList clauses(const QString& text) {
    return split(text.toLower().split(QStringLiteral(" and ")), QStringLiteral(";"));
}

std::optional<QString> leadWord(const QString& text) {
    const QString lower = text.toLower();
    for (QStringView w : letterWords(lower))
        if (!kCourtesy.contains(w))
            return w.toString();
    return std::nullopt;
}

bool startsWithWord(const QString& text, const QStringList& list) {
    const std::optional<QString> lead = leadWord(text);
    return lead && list.contains(*lead);
}

const QStringList& verbs(Action action) {
    static const QHash<A, QStringList> table = buildVerbs();
    static const QStringList none;
    const auto it = table.constFind(action);
    return it == table.cend() ? none : it.value();
}

bool wordsAskFor(Action action, const QString& text) {
    if (action == A::confirm) {
        const QString joined = lowerLetterWords(text).join(u' ');
        return kConfirmPhrases.contains(joined);
    }
    if (action == A::undo && TalkRequestRecovery::asksToRestoreLastDeletion(text))
        return true;
    const QStringList& list = verbs(action);
    if (list.isEmpty())
        return false;
    for (const QString& clause : clauses(text))
        if (startsWithWord(clause, list))
            return true;
    return false;
}

bool wordsAskForAnyAction(const QString& text) {
    // wordsAskFor of every action, with each clause's lead word found once: some
    // action's verbs hold a lead word, or the confirmation or restore phrases match.
    static const QSet<QString> anyVerb = [] {
        QSet<QString> set;
        for (Action action : AppCommandRegistry::allActions())
            for (const QString& verb : verbs(action))
                set.insert(verb);
        return set;
    }();
    for (const QString& clause : clauses(text))
        if (const std::optional<QString> lead = leadWord(clause); lead && anyVerb.contains(*lead))
            return true;
    return wordsAskFor(A::confirm, text) || TalkRequestRecovery::asksToRestoreLastDeletion(text);
}

bool wordsAskToStop(const QString& text) {
    for (const QString& clause : clauses(text)) {
        const bool leadsWithStop = startsWithWord(clause, kStopVerbs);
        const bool takesBack = startsWithWord(clause, {QStringLiteral("take")}) && clause.contains(u"back");
        if (leadsWithStop || takesBack)
            return !wordsAskToComplete(text);
    }
    return false;
}

bool wordsAskToComplete(const QString& text) {
    const QString lower = straightApostrophes(text.toLower());
    static const Regex negated(
        QStringLiteral("(?:\\bnot|\\bnever|n't|\\bun)\\s*(?:yet\\s+)?(?:done|complete|completed|finished)\\b"));
    if (negated.hasMatch(lower))
        return false;
    for (const QString& clause : split(lower.split(QStringLiteral(" and ")), QStringLiteral(";")))
        if (startsWithWord(clause, kCompleteLeadVerbs))
            return true;
    for (QStringView w : letterWords(lower))
        if (kCompleteWords.contains(w))
            return true;
    static const Regex checkOff(QStringLiteral("\\b(?:check|tick|cross)(?:ed)?\\s+(?:\\S+\\s+){0,8}?off\\b"));
    return checkOff.hasMatch(lower);
}

bool isReadOnlyRequest(const QString& text) {
    const QString trimmed = text.toLower().trimmed();
    if (trimmed.contains(u"weekly review"))
        return true;
    const QStringList pieces =
        split(split(trimmed.split(QStringLiteral(" and ")), QStringLiteral(" then ")), QStringLiteral(";"));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (startsWithWord(pieces[i], kSpoilingWrites))
            return false;
    if (startsWithWord(text, kQuestionLeads))
        return true;
    for (const QString& prefix : kReadPrefixes)
        if (trimmed.startsWith(prefix))
            return true;
    static const Regex priorityTasks(QStringLiteral("^p[1-4]\\b.*\\b(?:tasks?|due|overdue)\\b"));
    return priorityTasks.hasMatch(trimmed);
}

bool replyRefuses(const QString& reply) {
    const QString lower = straightApostrophes(reply.toLower());
    for (const QString& phrase : kRefusalPhrases)
        if (lower.contains(phrase))
            return true;
    return false;
}

QStringList quotedNames(const QString& words) {
    QStringList out;
    for (const RegexMatch& m : quotedNamePattern().allMatches(words)) {
        const QStringView whole = m.view(words);
        if (whole.size() < 2)
            continue;
        out.append(whole.mid(1, whole.size() - 2).toString());
    }
    return out;
}

QString withoutQuotedNames(const QString& words) {
    return quotedNamePattern().replaceAll(words, u" task ");
}

bool requiresOwnWords(Action action) {
    const AppCommandRegistry::Tool tool = AppCommandRegistry::tool(action);
    // The catalogue's own-act actions, but for the plain destructive ones:
    // those always ask their own question when they are applied.
    const bool plainDestructive = tool.confirmation == AppCommandRegistry::Confirmation::destructive &&
                                  tool.access != AppCommandRegistry::Access::external;
    if (AppCommandRegistry::needsOwnerConfirmation(action) && !plainDestructive)
        return true;
    return tool.confirmation == AppCommandRegistry::Confirmation::dialog ||
           AppCommandRegistry::rawValue(action).starts_with("agent");
}

bool allowedForReadOnly(Action action) {
    if (AppCommandRegistry::tool(action).access == AppCommandRegistry::Access::navigation)
        return true;
    if (AppCommandRegistry::rawValue(action).starts_with("view"))
        return true;
    return action == A::taskCollapse || action == A::projectCollapse || action == A::sectionCollapse ||
           action == A::projectLayout;
}

namespace {

// The steps of the permission test before the own-words rule.
bool permittedByWords(Action action, const QString& words, const QString& stripped, const QStringList& names) {
    if (isReadOnlyRequest(words))
        return allowedForReadOnly(action);
    if ((action == A::agentStart || action == A::agentRetry) && wordsAskToStop(stripped))
        return false;
    if (completionActions().contains(action) && !wordsAskToComplete(stripped))
        return false;
    if (names.isEmpty())
        return true;
    if (isReadOnlyRequest(stripped))
        return action == A::viewOpen || action == A::activityOpen;
    for (const QString& name : names)
        if (wordsAskFor(action, name))
            return wordsAskFor(action, stripped);
    return true;
}

}  // namespace

bool ownerAsked(Action action, const QString& words) {
    if (action == A::confirm || action == A::cancel || action == A::undo || action == A::redo)
        return wordsAskFor(action, words);
    if (words.trimmed().isEmpty())
        return false;
    const QStringList names = quotedNames(words);
    const QString stripped = names.isEmpty() ? words : withoutQuotedNames(words);
    if (!permittedByWords(action, words, stripped, names))
        return false;
    // A write-like message permits any write; these need the owner to ask for
    // them and to name them: a verb such as "open" or "set" alone names nothing.
    return !requiresOwnWords(action) ||
           (wordsAskFor(action, stripped) && TalkActionNames::wordsNameAction(action, stripped));
}

}  // namespace qiro::TalkPermissions
