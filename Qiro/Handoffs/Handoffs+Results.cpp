// A task's result as the owner reviews it: the hand-off state shown for the
// task, and the result card's reads and actions (accept, edit, dismiss).

#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/MailLink.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/LinkOpener.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Text/RichText.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

std::optional<TaskResult::Kind> kindNamed(const QString& name) {
    return taskResultKindFromRaw(name.toStdString());
}

}  // namespace

std::optional<AgentHandoff> Handoffs::shownResult(const QUuid& taskID) const {
    if (const std::optional<HandoffDraft> draft = m_state->draft(taskID))
        return draft->flow;
    const std::optional<TaskItem> task = m_store.task(taskID);
    const SharedOptional<TaskResult> result = task ? task->result() : SharedOptional<TaskResult>();
    if (result && result->handoffStopped.value_or(false))
        return AgentHandoff(AgentHandoff::TakenBack{});
    if (result && result->handoff)
        return AgentHandoff(AgentHandoff::Finished{*result->handoff});
    return std::nullopt;
}

QVariantMap Handoffs::resultCard(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task || !task->result())
        return {};
    const TaskResult& result = *task->result();
    return {
        {QStringLiteral("kind"), QString::fromLatin1(rawValue(result.kind))},
        {QStringLiteral("title"), QStringLiteral("\u2726 ") + result.title()},
        {QStringLiteral("note"), result.note},
        {QStringLiteral("body"), result.body},
        {QStringLiteral("primaryLabel"), result.primaryAction.value_or(QStringLiteral("Done"))},
        {QStringLiteral("recipient"), result.recipient ? QVariant(*result.recipient) : QVariant()},
        {QStringLiteral("hasHandoff"), result.handoff.has_value()},
        {QStringLiteral("stopped"), result.handoffStopped.value_or(false)},
    };
}

QString Handoffs::resultBodyText(const QString& body) const {
    return cachedRichText(body);
}

bool Handoffs::resultShowsPrimaryAction(const QString& taskID, bool hasHandoff) const {
    if (!hasHandoff)
        return true;
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id || !m_store.task(*id))
        return false;
    const std::optional<AgentHandoff> shown = shownResult(*id);
    const AgentHandoff::Outcome* outcome = shown ? shown->outcome() : nullptr;
    return outcome && outcome->as<AgentHandoff::Outcome::Ready>();
}

void Handoffs::dismissTaskResult(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        m_store.dismissResult(*id);
}

void Handoffs::saveTaskResultDraft(const QString& taskID, const QString& text) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        m_store.editResult(*id, text);
}

void Handoffs::acceptTaskResult(const QString& taskID, const QVariantMap& result, bool editing, const QString& draft) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    if (editing)
        m_store.editResult(*id, draft);
    // The body the store now holds (the saved draft), else the card's own copy.
    const std::optional<TaskItem> task = m_store.task(*id);
    const QString body = task && task->result() ? task->result()->body : result.value(QStringLiteral("body")).toString();
    if (kindNamed(result.value(QStringLiteral("kind")).toString()) == TaskResult::Kind::draft) {
        const QVariant to = result.value(QStringLiteral("recipient"));
        const std::optional<QString> recipient = to.isValid() && !to.isNull() ? std::optional(to.toString()) : std::nullopt;
        if (const std::optional<QUrl> link = mailLink(recipient, body))
            m_linkOpener->openExternal(*link);
    }
    finishHandoff(*id);
    m_store.acceptResult(*id);
}

}  // namespace qiro
