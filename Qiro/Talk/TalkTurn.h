#pragma once
// One conversation turn with a model, from the accepted words to the recorded
// reply or the failure line: it builds the context and instruction documents
// and the schema bytes once, opens the turn's spend account and runs the agent
// loop with the step function of its route (OpenRouter with the owner's key,
// the local Ollama server, or the hand-off server). A single-step answer is
// handed to the action runner; any failure goes to `reportTurnFailure`.
// The run itself (`sendTalkRequest`) lives with the agent loop.
//
// The turn is a main-thread job that leaves the thread only while a request is
// in flight; it holds the turn's reach, checks its cancel token after every
// wait and ends without a trace once the reach's owner is gone. Whenever
// it ends while the owner exists and it is still the conversation's job, the
// conversation stops reading (a cancellation shows no failure line).

#include "Qiro/Talk/TalkFailureReach.h"
#include "Qiro/Talk/TalkTurnReach.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkStep.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkReplyCapture.h"
#include "QiroCore/Assistant/TalkTurnSpend.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Project.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class CivilCalendar;
class TalkIntent;

struct TalkTurnInputs {
    std::shared_ptr<const TalkTurnReach> reach;  // none: the turn does nothing
    QString words;
    OwnerRequest owner;  // the words, read once when they were sent
    QList<QPair<QString, QString>> history;  // (role, text), oldest first
    Instant now;
    QList<Project> projects;
    QStringList labels;
    std::optional<QString> localModelName;
    std::optional<QString> routerKey;
    OpenRouterClient routerClient;
    std::shared_ptr<TalkReplyCapture> replyCapture;
    std::optional<OllamaClient> localClient;
    TalkLink link;  // none: no hand-off link
};

// The route a turn runs on, fixed when it starts.
struct TalkRoute {
    enum class Kind { openRouter, local, handoff, none };
    Kind kind = Kind::none;
    std::optional<QString> routerKey;
    std::optional<QString> localModelName;
    OpenRouterClient routerClient;
    std::optional<OllamaClient> localClient;
    TalkLink link;

    // OpenRouter with a key, else the local model, else the hand-off link.
    static Kind choose(const std::optional<QString>& key, const std::optional<QString>& localModel, bool hasLink);
};

// The context document of a turn (version 2, message, history, today,
// timeZone, currentTime, hasLastResult, projects kept by the rule, labels).
Json talkContextDocument(const QString& words, const QList<QPair<QString, QString>>& history, Instant now,
                         const CivilCalendar& calendar, bool hasLastResult, const QList<Project>& projects,
                         const QStringList& labels);

// A second account the own-key route holds and settles beside the turn's
// (a task chat's task). `reserve` throws to refuse; `settle` takes the reported
// cost (none: the provider may still bill, the hold stays) and the reservation;
// `release` gives back a reservation whose request was never sent.
struct TalkStepAccount {
    std::function<void(std::int64_t amount)> reserve;
    std::function<void(std::optional<std::int64_t> cost, std::int64_t reserved)> settle;
    std::function<void(std::int64_t reserved)> release;
};

// The step function of a route. Remote steps reserve `estimateStepReserve`
// first (a refusal sends nothing); OpenRouter settles each reply's reported
// cost and keeps a reply without one held; an answered hand-off step keeps its
// hold for the rest of the turn (the server reports no cost); a request
// without a reply gives it back.
// The own-key route does the same on `account` when one is given, except that
// there a request without a reply keeps its hold unless it was never sent.
TalkStep talkStepRequest(TalkRoute route, QString instructions, QByteArray schema,
                         std::shared_ptr<TalkTurnSpend> spend, std::shared_ptr<TalkReplyCapture> capture,
                         QString sessionID, CancelToken cancel, TalkStepAccount account = {});

// What the failure report needs of the turn besides the error.
struct TalkFailureInputs {
    QString words;
    OwnerRequest owner;  // the words, read once when they were sent
    bool localModel = false;
    bool link = false;
    bool cancelled = false;
    // The instruction document could not be built (no request was sent).
    bool voiceFile = false;
};

// The turn's way to carry out an intent at once (the page the words asked for).
using TalkRunAction = std::function<void(const TalkIntent& intent, const OwnerRequest& owner)>;

// One sentence and an offer on the failure line, the words back in the box,
// or the page the words asked for (through `runAction`). Nothing when cancelled.
void reportTurnFailure(const TalkFailureReach& reach, const TalkRunAction& runAction, const std::exception_ptr& error,
                       const TalkFailureInputs& inputs);

}  // namespace qiro
