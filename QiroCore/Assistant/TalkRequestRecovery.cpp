#include "QiroCore/Assistant/TalkRequestRecovery.h"

#include "QiroCore/Assistant/TalkDaySchedule.h"
#include "QiroCore/Parsing/Regex.h"

#include <array>
#include <utility>

namespace qiro::TalkRequestRecovery {

namespace {

bool isTrimmed(QChar c) {
    return c.isSpace() || c.isPunct();
}

const Regex& pattern(const char16_t* text) {
    // One Regex per fixed pattern keeps its matchers.
    thread_local QHash<const char16_t*, Regex> kept;
    auto it = kept.constFind(text);
    if (it == kept.cend())
        it = kept.insert(text, Regex(QString::fromUtf16(text), Regex::Case::sensitive));
    return it.value();
}

}  // namespace

const QString& helpText() {
    static const QString text = QStringLiteral(
        "I can find and edit tasks, plan your day, review your week, manage projects, sections and labels, open pages "
        "and settings, and start, stop or message Kiv on a task. Changes have Undo; destructive changes and changes to "
        "more than three tasks ask you first.");
    return text;
}

const QString& nothingToRestoreText() {
    static const QString text = QStringLiteral("There is no recent Talk deletion to restore.");
    return text;
}

const QString& noListText() {
    static const QString text = QStringLiteral("Which list do you mean? Show the tasks first.");
    return text;
}

QString normalizedRequest(const QString& words) {
    QString s = words.toLower();
    s.replace(QChar(0x2019), QLatin1Char('\''));
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && isTrimmed(s[start]))
        ++start;
    while (end > start && isTrimmed(s[end - 1]))
        --end;
    s = s.mid(start, end - start);
    const std::optional<RegexMatch> prefix = pattern(u"^(?:please\\s+|(?:can|could|would)\\s+you\\s+)").firstMatch(s);
    if (prefix)
        s.remove(prefix->start(), prefix->end() - prefix->start());
    return s;
}

std::optional<QString> refusalAnswer(const QString& words) {
    static const std::array<std::pair<const char16_t*, const char*>, 6> rules{{
        {u"^(?:make|move|indent)\\b.*\\b(?:subtask of)\\b",
         "Talk cannot move existing tasks under another task yet. Use the task's indent or move action."},
        {u"\\bdeadline\\b", "Tasks have a due date, but no separate deadline field."},
        {u"^(?:remind|notify)\\b.*\\b(?:get home|arrive|leave|location)\\b",
         "Talk can't set location reminders. Give a date and time instead."},
        {u"^(?:make|set|favorite)\\b.*\\blabel\\b.*\\b(?:red|blue|color|favourite|favorite)\\b",
         "Labels have no color or favorite setting."},
        {u"^(?:(?:let|allow) kiv (?:to )?use public search|(?:enable|disable|turn (?:on|off)) (?:kiv's |kiv )?public "
         u"search|(?:give|change|set) (?:kiv's|kiv) (?:access|permissions)\\b.*)$",
         "I can't change Kiv's access through Talk. Open /settings to review access."},
        {u"^(?:search|find|look through)\\s+(?:my |the |all )?(?:kiv's results|kiv results|results|comments)\\b",
         "Talk can't search comments or Kiv's results. I can search task titles and descriptions."},
    }};
    const QString request = normalizedRequest(words);
    for (const auto& [text, answer] : rules)
        if (pattern(text).hasMatch(request))
            return QString::fromUtf8(answer);
    return std::nullopt;
}

bool asksToRestoreLastDeletion(const QString& words) {
    return pattern(u"^(?:bring back|restore) (?:the |my )?(?:last )?task (?:that )?i (?:just )?deleted$")
        .hasMatch(normalizedRequest(words));
}

bool asksToShowAll(const QString& words) {
    return pattern(u"^(?:show|list) (?:me )?all (?:of )?(?:them|those|these)(?: tasks)?$")
        .hasMatch(normalizedRequest(words));
}

bool asksForHelp(const QString& words) {
    return normalizedRequest(words) == u"what can you do";
}

Decision decide(const QString& words, bool confirmsWaitingChange) {
    if (confirmsWaitingChange)
        return {Case::confirm, {}};
    if (asksForHelp(words))
        return {Case::help, helpText()};
    if (TalkDaySchedule::isDayScheduleRequest(words))
        return {Case::daySchedule, {}};
    if (std::optional<QString> answer = refusalAnswer(words))
        return {Case::refusal, *answer};
    if (asksToRestoreLastDeletion(words))
        return {Case::restore, {}};
    if (asksToShowAll(words))
        return {Case::showAll, {}};
    return {Case::none, {}};
}

}  // namespace qiro::TalkRequestRecovery
