#include "Qiro/Talk/TalkShownMessage.h"

namespace qiro::TalkShownMessage {

TalkPresentation::Outcome outcomeOf(const TalkMessage& message) {
    TalkPresentation::Outcome outcome;
    outcome.owner = message.owner;
    outcome.text = message.text;
    outcome.tasks = message.tasks;
    outcome.chips = message.chips;
    outcome.resultKind = message.resultKind;
    outcome.entities = message.entities;
    outcome.asksSomething = message.confirmation || message.pick || message.proposal;
    outcome.field = message.field;
    return outcome;
}

TalkMessage present(const TalkMessage& message, const TalkToolContext& context) {
    TalkPresentation::Outcome shown = TalkPresentation::presentOutcome(outcomeOf(message), context);
    TalkMessage out = message;
    out.text = std::move(shown.text);
    out.tasks = std::move(shown.tasks);
    out.chips = std::move(shown.chips);
    out.entities = std::move(shown.entities);
    return out;
}

}  // namespace qiro::TalkShownMessage
