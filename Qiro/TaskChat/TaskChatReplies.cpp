#include "Qiro/TaskChat/TaskChatReplies.h"

#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TaskChatReplies {

namespace {

using Action = AppCommandRegistry::Action;

const QStringList kDue{QStringLiteral("what's the due date"), QStringLiteral("what is the due date"),
                       QStringLiteral("when is this due"), QStringLiteral("when is it due"),
                       QStringLiteral("when is this task due")};
const QStringList kPriority{QStringLiteral("what's the priority"), QStringLiteral("what is the priority"),
                            QStringLiteral("what priority is this"), QStringLiteral("what priority is it")};
const QStringList kNotes{QStringLiteral("what's the description"), QStringLiteral("what is the description"),
                         QStringLiteral("what are the notes"), QStringLiteral("what are the details")};
const QStringList kLeft{QStringLiteral("what's left"),       QStringLiteral("whats left"),
                        QStringLiteral("what is left"),      QStringLiteral("what's left to do"),
                        QStringLiteral("what is left to do"), QStringLiteral("what remains"),
                        QStringLiteral("what's remaining"),  QStringLiteral("what is remaining"),
                        QStringLiteral("anything left"),     QStringLiteral("is anything left"),
                        QStringLiteral("what's still open"), QStringLiteral("what's not done")};
const QStringList kQuestionWords{QStringLiteral("what"),      QStringLiteral("what's"),   QStringLiteral("what\u2019s"),
                                 QStringLiteral("whats"),     QStringLiteral("how"),      QStringLiteral("why"),
                                 QStringLiteral("when"),      QStringLiteral("where"),    QStringLiteral("who"),
                                 QStringLiteral("which"),     QStringLiteral("summarize"), QStringLiteral("summarise"),
                                 QStringLiteral("summary"),   QStringLiteral("explain"),  QStringLiteral("recap")};

// Runs of characters for which `keep` holds, in order.
template <typename Keep>
QStringList wordsOf(const QString& text, Keep keep) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (keep(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QStringList operationWords(const TalkOperation& operation) {
    QStringList words;
    for (const QString& word : QStringList{operation.value} + operation.values)
        if (const QString trimmed = word.trimmed(); !trimmed.isEmpty())
            words << trimmed;
    return words;
}

}  // namespace

QString normalizedPhrase(const QString& text) {
    const QString lower = text.toLower().replace(QChar(0x2019), QLatin1Char('\''));
    return wordsOf(lower, [](QChar c) { return c.isLetter() || c == u'\''; }).join(QLatin1Char(' '));
}

std::optional<QString> quickAnswer(const QString& text, const QUuid& taskID, const Store& store) {
    const QString phrase = normalizedPhrase(text);
    const auto field = [&]() -> std::optional<TalkIntent::Field> {
        if (kDue.contains(phrase))
            return TalkIntent::Field::due;
        if (kPriority.contains(phrase))
            return TalkIntent::Field::priority;
        if (kNotes.contains(phrase))
            return TalkIntent::Field::description;
        return std::nullopt;
    }();
    if (field)
        return TalkActions::oneTaskAnswer(field, {taskID}, store);
    if (!kLeft.contains(phrase))
        return std::nullopt;
    const QList<TaskItem> children = store.children(taskID);
    if (children.isEmpty())
        return std::nullopt;
    QStringList open;
    for (const TaskItem& child : children)
        if (!child.isCompleted())
            open << child.content();
    const qsizetype total = children.size();
    if (open.isEmpty())
        return total == 1 ? QStringLiteral("Nothing. Its one subtask is done.")
                          : QStringLiteral("Nothing. All %1 subtasks are done.").arg(total);
    QString answer = plural::number(open.size()) + QStringLiteral(" of ") +
                     plural::counted(total, u"subtask", u"subtasks") + QStringLiteral(" left: ");
    answer += open.mid(0, 5).join(QStringLiteral(", "));
    if (open.size() > 5)
        answer += QStringLiteral(", \u2026");
    return answer + QLatin1Char('.');
}

bool needsModel(const OwnerRequest& owner) {
    const QString trimmed = owner.words.trimmed();
    if (trimmed.endsWith(QLatin1Char('?')))
        return true;
    const QStringList words =
        wordsOf(trimmed.toLower(), [](QChar c) { return c.isLetter() || c == u'\'' || c == QChar(0x2019); });
    if (kQuestionWords.contains(words.isEmpty() ? QString() : words.first()))
        return true;
    return owner.commands || owner.question;
}

bool isTaskEditAction(Action action) {
    return AppCommandRegistry::rawValue(action).starts_with("task") && action != Action::taskUncomplete;
}

QString confirmation(const TalkOperation& operation, const TaskItem& task, const Store& store) {
    const QStringList words = operationWords(operation);
    const auto counted = [&](const QString& one, const QString& many, const QString& noun) {
        return words.size() == 1 ? one + words.first() + QStringLiteral(".")
                                 : many + QString::number(words.size()) + noun;
    };
    switch (operation.action) {
    case Action::taskComplete:
    case Action::taskCompleteForever:
    case Action::taskCompleteReset:
        return QStringLiteral("Marked done.");
    case Action::taskUncomplete:
        return QStringLiteral("Reopened.");
    case Action::agentStart:
    case Action::agentRetry:
        return QStringLiteral("On it. I'll report back here.");
    case Action::agentStop:
        return QStringLiteral("Stopped. It's yours again.");
    case Action::taskPriority:
        return QStringLiteral("Changed to priority %1.").arg(int(task.priority()));
    case Action::taskRename:
        return QStringLiteral("Renamed to ") + quoted(task.content()) + u'.';
    case Action::taskDescription:
        return operation.value.isEmpty() ? QStringLiteral("Cleared the notes.") : QStringLiteral("Updated the notes.");
    case Action::taskDue:
        return task.due() ? QStringLiteral("Moved to ") + TalkReplies::dueWords(*task.due(), store) + QStringLiteral(".")
                          : QStringLiteral("Took the date off.");
    case Action::taskProject: {
        const std::optional<Project> project = store.project(task.projectID());
        return QStringLiteral("Moved to ") + (project ? project->name : QStringLiteral("Inbox")) + QStringLiteral(".");
    }
    case Action::taskLabelsAdd:
        return counted(QStringLiteral("Added the label "), QStringLiteral("Added "), QStringLiteral(" labels."));
    case Action::taskLabelsRemove:
        return counted(QStringLiteral("Removed the label "), QStringLiteral("Removed "), QStringLiteral(" labels."));
    case Action::taskSubtask:
        return words.size() == 1 ? QStringLiteral("Added the subtask ") + quoted(words.first()) + u'.'
                                 : QStringLiteral("Added %1 subtasks.").arg(words.size());
    default:
        break;
    }
    QString name = AppCommandRegistry::title(operation.action);
    name.remove(QStringLiteral("Task ")).remove(QStringLiteral("Agent "));
    return QStringLiteral("Updated: ") + name.toLower() + QStringLiteral(".");
}

QString confirmationText(const QList<TalkOperation>& operations, const QUuid& taskID, const Store& store) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return QStringLiteral("Done.");
    QStringList sentences;
    for (const TalkOperation& operation : operations)
        sentences << confirmation(operation, *task, store);
    return sentences.join(QLatin1Char(' '));
}

}  // namespace qiro::TaskChatReplies
