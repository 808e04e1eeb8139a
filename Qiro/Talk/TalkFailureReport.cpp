// The failure report of a conversation turn: one sentence and an offer on the
// failure line, the owner's words back in the command bar, or, for words that
// only asked for a page or a search, that page instead of an error.

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Talk/TalkCommandBar.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTurn.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkLocalPhrases.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OllamaClient.h"

namespace qiro {

namespace {

using Offer = TalkState::FailureOffer;

struct Wording {
    QString sentence;
    Offer offer = Offer::retry;
};

Wording localWording(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OllamaError& e) {
        if (e.failure() == OllamaClient::Failure::notRunning)
            return {QStringLiteral("Ollama isn't running. Start it, then try again. Your words are back in the box.")};
        if (e.failure() == OllamaClient::Failure::slow)
            return {QStringLiteral("Ollama took too long. Your words are back in the box.")};
    } catch (...) {
    }
    return {QStringLiteral("I couldn't read the local model's reply. Your words are back in the box.")};
}

Wording remoteWording(const std::exception_ptr& error, bool link) {
    const Wording reconnectKiv{QStringLiteral("Reconnect Kiv in Settings. Your words are back in the box."),
                               Offer::reconnect};
    const Wording notSent{QStringLiteral("Not sent. Your words are back in the box.")};
    try {
        std::rethrow_exception(error);
    } catch (const AgentRefused& e) {
        if (e.status() == 401)
            return reconnectKiv;
        return {QStringLiteral("Kiv couldn't answer right now. Your words are back in the box.")};
    } catch (const AgentError& e) {
        if (link && e.code() == AgentError::Code::userAuthenticationRequired)
            return reconnectKiv;
        return notSent;
    } catch (const OpenRouterError& e) {
        if (e.failure() == OpenRouterFailure::authentication)
            return {QStringLiteral(
                        "OpenRouter didn't accept your key. Reconnect it in Settings. Your words are back in the box."),
                    Offer::reconnect};
        if (e.failure() == OpenRouterFailure::credits)
            return {QStringLiteral("OpenRouter is out of credit."), Offer::settings};
        if (e.failure() == OpenRouterFailure::malformed)
            return {QStringLiteral("I couldn't understand that reply. Your words are back in the box.")};
        return notSent;
    } catch (...) {
    }
    if (TalkAgentSteps::isParseFailure(error))
        return {QStringLiteral("I couldn't understand that reply. Your words are back in the box.")};
    return notSent;
}

}  // namespace

void reportTurnFailure(const TalkFailureReach& reach, const TalkRunAction& runAction, const std::exception_ptr& error,
                       const TalkFailureInputs& inputs) {
    TalkState& talk = reach.talk;
    if (inputs.cancelled)
        return;
    talk.setReading(false);
    // 4. Words that only asked for a page or a search: that page instead.
    if (std::optional<TalkIntent> intent =
            TalkLocalPhrases::localNavigationIntent(inputs.words, reach.store, reach.session.talkFilterNames())) {
        bool opened = true;
        try {
            runAction(*intent, inputs.owner);
        } catch (...) {
            opened = false;  // the failure line says what happened instead
        }
        if (opened) {
            talk.setFailure(std::nullopt);
            reach.preferences.scheduleSave();
            return;
        }
    }
    // 5. The words back in the box, above anything typed meanwhile.
    reach.capture.makeCapturePalette();
    TalkCommandBar& bar = *reach.session.commandBar();
    const QString typed = bar.text();
    if (typed.isEmpty())
        bar.setText(inputs.words);
    else if (typed != inputs.words)
        bar.setText(inputs.words + QLatin1Char('\n') + typed);
    talk.setFailedWords(bar.text());
    talk.setFailureOffer(Offer::retry);
    // 7. The sentence and its offer.
    Wording wording;
    if (inputs.voiceFile)
        wording = {QStringLiteral("Kiv's voice file can't be read: talk-instructions.md must be UTF-8 text under "
                                  "32,000 bytes. Your words are back in the box.")};
    else if (inputs.localModel)
        wording = localWording(error);
    else
        wording = remoteWording(error, inputs.link);
    talk.setFailure(wording.sentence);
    talk.setFailureOffer(wording.offer);
    reach.preferences.scheduleSave();
}

}  // namespace qiro
