// The envelope of a server hand-off: the task's fields, its recent comments and
// the standing context (About me, the project brief), fitted under the size the
// link accepts; and the task's "words" the edit check compares.

#include "Qiro/Handoffs/ServerHandoffs.h"

#include "QiroCore/Store/Store.h"

#include "QiroCore/Assistant/StoredTaskContext.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Handoff/AgentDueText.h"

#include <QDateTime>

namespace qiro {

namespace {

constexpr qsizetype kCommentsConsidered = 30;
constexpr int kCommentCharacters = 2000;
constexpr qsizetype kCommentBudget = 8000;
constexpr qint64 kCommandBudget = 23000;
constexpr qint64 kUnencodable = 24000;
constexpr qint64 kCutMargin = 64;

}  // namespace

KivContext ServerHandoffs::compileTaskContext(const TaskItem& task) const {
    return qiro::compileTaskContext(store(), task);
}

QList<AgentNote> ServerHandoffs::agentNotes(const QUuid& taskID) const {
    QList<Comment> kept;
    for (const Comment& comment : store().comments(taskID))
        if (!SystemWords::isLimitStop(comment))
            kept.append(comment);
    if (kept.size() > kCommentsConsidered)
        kept = kept.mid(kept.size() - kCommentsConsidered);
    QList<AgentNote> notes;
    qsizetype budget = kCommentBudget;
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
        // A body of at most 2,000 units has at most 2,000 characters: no cut to look for.
        const QString text =
            it->body.size() <= kCommentCharacters ? it->body : text::graphemePrefix(it->body, kCommentCharacters);
        // The first comment that does not fit ends the walk: older ones never jump the queue.
        if (text.size() > budget)
            break;
        budget -= text.size();
        notes.prepend(AgentNote{it->author == Comment::Author::agent ? QStringLiteral("qiro") : QStringLiteral("owner"),
                                text});
    }
    return notes;
}

std::optional<QString> ServerHandoffs::agentDueText(const TaskItem& task) const {
    if (!task.due())
        return std::nullopt;
    return agentDueString(*task.due(), store().calendar());
}

qint64 ServerHandoffs::remainingBytes(const AgentEnvelope& envelope) {
    try {
        return kCommandBudget - AgentCommand::run(envelope).encoded().size();
    } catch (...) {
        return kCommandBudget - kUnencodable;
    }
}

void ServerHandoffs::fitEnvelopeContext(AgentEnvelope& envelope, KivContext& context) const {
    if (const std::optional<KivContext::Layer> about = context.layer(KivContext::Kind::about))
        envelope.about = about->text;
    if (const std::optional<KivContext::Layer> brief = context.layer(KivContext::Kind::brief)) {
        envelope.brief = brief->text;
        if (const qint64 remaining = remainingBytes(envelope); remaining < 0) {
            const qint64 allowed = brief->text.toUtf8().size() + remaining - kCutMargin;
            const QByteArray cut = allowed > 0 ? text::utf8Prefix(brief->text, int(allowed)) : QByteArray();
            envelope.brief = cut.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(cut));
        }
    }
    if (remainingBytes(envelope) < 0)
        envelope.brief.reset();
    if (remainingBytes(envelope) < 0)
        envelope.about.reset();
    // The receipt made from the context must show what was sent.
    context.replaceText(KivContext::Kind::brief, envelope.brief.value_or(QString()));
    context.replaceText(KivContext::Kind::about, envelope.about.value_or(QString()));
}

std::pair<AgentEnvelope, KivContext> ServerHandoffs::makeAgentEnvelope(const TaskItem& task, const QString& runID) const {
    KivContext context = compileTaskContext(task);
    AgentEnvelope envelope;
    envelope.runId = runID;
    envelope.taskId = task.id().toString(QUuid::WithoutBraces).toLower();
    envelope.title = task.content();
    envelope.notes = context.text(KivContext::Kind::notes);
    envelope.due = agentDueText(task);
    if (const std::optional<Project> project = store().project(task.projectID()))
        envelope.project = project->name;
    envelope.priority = std::int64_t(task.priority());
    envelope.comments = agentNotes(task.id());
    fitEnvelopeContext(envelope, context);
    return {envelope, context};
}

QString ServerHandoffs::handoffWords(const TaskItem& task) const {
    return QStringList{task.content(), task.description(), agentDueText(task).value_or(QString()),
                       QString::number(int(task.priority()))}
        .join(QLatin1Char('\n'));
}

}  // namespace qiro
