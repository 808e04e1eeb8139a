#include "QiroCore/ModelClients/OpenRouterReply.h"

#include "QiroCore/Foundation/Text.h"

namespace qiro {
namespace {

bool isNewline(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The first piece between line breaks that is not empty (spaces count), cut to
// 240 characters; or the fallback when there is none.
QString firstLineReason(const QString& text) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isNewline(text[end]))
            ++end;
        if (end > start)
            return text::graphemePrefix(text.mid(start, end - start), 240);
        start = end + 1;
    }
    return QStringLiteral("This needs your help.");
}

}  // namespace

OpenRouterReply OpenRouterReply::yoursReply(const QString& text) {
    OpenRouterReply reply;
    reply.outcome = AgentHandoff::Outcome::yours(firstLineReason(text));
    reply.text = text;
    return reply;
}

OpenRouterReply OpenRouterReply::replacingText(const QString& newText) const {
    OpenRouterReply reply;
    reply.text = newText;
    if (taskIntent) {
        reply.outcome = AgentHandoff::Outcome::yours(newText);
        reply.taskIntent = taskIntent;
        return reply;
    }
    using Outcome = AgentHandoff::Outcome;
    if (outcome.as<Outcome::Yours>()) {
        reply.outcome = Outcome::yours(firstLineReason(newText));
    } else if (const AgentHandoff::Question* question = outcome.as<AgentHandoff::Question>()) {
        AgentHandoff::Question asked = *question;
        asked.text = newText;
        reply.outcome = Outcome::question(std::move(asked));
    } else if (const Outcome::Ready* ready = outcome.as<Outcome::Ready>()) {
        reply.outcome = Outcome::ready(ready->action, newText);
    } else {
        reply.outcome = outcome;  // suggest and done carry no text of their own
    }
    return reply;
}

}  // namespace qiro
