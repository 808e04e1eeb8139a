#include "QiroCore/Assistant/TalkInstructionEdits.h"

#include "QiroCore/Assistant/AnswerNotes.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkInstructionEdits {

namespace {

using A = AppCommandRegistry::Action;

// The first `limit` graphemes, and whether the text was longer.
struct Cut {
    QString text;
    bool tooLong = false;
};

Cut cutTo(const QString& text, int limit) {
    if (text::graphemeCount(text) <= limit)
        return {text, false};
    return {text::graphemePrefix(text, limit), true};
}

}  // namespace

bool isAddRequest(const QString& words) {
    static const Regex replace(QStringLiteral("\\b(?:replace|rewrite|overwrite)\\b"));
    static const Regex changeTo(
        QStringLiteral("\\b(?:change|set|update|make)\\b[^.:]*\\b(?:brief|about\\s+me)\\b[^.:]*\\bto\\b"));
    static const Regex add(QStringLiteral("\\b(?:add|append|also|remember|note|include)\\b"));
    static const Regex keepInMind(QStringLiteral("\\bkeep\\s+in\\s+mind\\b"));
    if (replace.hasMatch(words) || changeTo.hasMatch(words))
        return false;
    return add.hasMatch(words) || keepInMind.hasMatch(words);
}

QString stripLeadIn(const QString& text) {
    static const Regex leadIn(QStringLiteral(
        u"^(?:please\\s+)?(?:(?:remember|note|keep\\s+in\\s+mind)\\b(?:\\s+(?:to|in)\\s+(?:my|the)\\s+[^:]*?\\b(?:"
        u"brief|about\\s+me))?|add\\s+(?:to|in)\\s+(?:my|the)\\s+[^:]*?\\b(?:brief|about\\s+me))\\s*(?:that\\b\\s*)?"
        u"[:,\\-\u2013\u2014]?\\s*"));
    const QString trimmed = text.trimmed();
    const std::optional<RegexMatch> m = leadIn.firstMatch(trimmed);
    if (!m)
        return trimmed;
    const QString rest = trimmed.mid(m->end()).trimmed();
    if (rest.isEmpty())
        return trimmed;
    return TalkReplies::capitalizedFirst(rest);
}

QString combineInstructionText(const QString& value, const QString& words, const QString& old,
                               const QString& separator) {
    if (!isAddRequest(words))
        return value;
    const QString addition = stripLeadIn(value);
    const QString trimmedOld = old.trimmed();
    if (trimmedOld.isEmpty() || addition.isEmpty() || addition.startsWith(trimmedOld))
        return addition;
    if (containsIgnoringCase(trimmedOld, addition))
        return old;
    return trimmedOld + separator + addition;
}

std::optional<QString> currentInstructionText(const InstructionEdit::Target& target, const Store& store) {
    switch (target.kind()) {
    case InstructionEdit::Target::Kind::brief: {
        const std::optional<Project> project = store.project(target.id());
        if (!project)
            return std::nullopt;
        return project->brief.value_or(QString());
    }
    case InstructionEdit::Target::Kind::description: {
        const std::optional<TaskItem> task = store.task(target.id());
        if (!task)
            return std::nullopt;
        return task->description();
    }
    case InstructionEdit::Target::Kind::about:
        return store.aboutMe();
    }
    return std::nullopt;
}

InstructionEdit makeInstructionEdit(const TalkOperation& operation, const QList<QUuid>& taskIDs,
                                    const QString& words, const Store& store) {
    InstructionEdit edit;
    if (operation.action == A::settingsAbout) {
        const QString old = store.aboutMe();
        const Cut kept = cutTo(combineInstructionText(operation.value, words, old, QStringLiteral(" ")),
                               Store::kAboutMeLimit);
        if (kept.tooLong && isAddRequest(words))
            talkToolFailure(QStringLiteral("That would make About me too long. Shorten it first."));
        edit.target = InstructionEdit::Target::about();
        edit.name = QStringLiteral("About me");
        edit.old = old;
        edit.new_ = kept.text.trimmed().isEmpty() ? QString() : kept.text;
        return edit;
    }
    if (operation.action == A::projectBrief) {
        const QString name = operation.target.isEmpty() ? operation.project : operation.target;
        const Project project = TalkResolution::resolveProject(name, true, store);
        if (project.isInbox)
            talkToolFailure(QStringLiteral("The Inbox has no brief. Choose a project."));
        edit.target = InstructionEdit::Target::brief(project.id);
        edit.name = QStringLiteral("the ") + project.name + QStringLiteral(" brief");
        edit.old = project.brief.value_or(QString());
        const Cut kept = cutTo(combineInstructionText(operation.value, words, edit.old, QStringLiteral("\n\n")),
                               Store::kBriefLimit);
        if (kept.tooLong && isAddRequest(words))
            talkToolFailure(QStringLiteral("That would make ") + edit.name + QStringLiteral(" too long. Shorten it first."));
        edit.new_ = kept.text.trimmed().isEmpty() ? QString() : kept.text;
        return edit;
    }
    const std::optional<TaskItem> task = taskIDs.size() == 1 ? store.task(taskIDs.front()) : std::nullopt;
    if (!task)
        talkToolFailure(QStringLiteral("Which task's description do you mean?"));
    edit.target = InstructionEdit::Target::description(task->id());
    edit.name = QStringLiteral("the description of ") + quoted(task->content());
    edit.old = task->description();
    edit.new_ = answerNotesProposal(operation.value, words, *task, store);
    return edit;
}

}  // namespace qiro::TalkInstructionEdits
