#pragma once
// The last stage of the OpenRouter task outcome request: the answer (or the
// request's failure) becomes the reply, with the research's text as the fallback
// for an unreadable answer, links and stray citations cleaned out, and the
// research's sources, searches and costs put in.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/ModelClients/OpenRouterReply.h"
#include "QiroCore/ModelClients/OpenRouterResearch.h"
#include "QiroCore/ModelClients/RouterReceipt.h"

#include <QByteArray>

#include <exception>
#include <optional>

namespace qiro {

// `answer` is the outcome request's content, or `failure` what it threw. A
// `malformed` request or answer falls back to the cleaned research text (ready
// for review with sources, else handed back); an empty fallback or an answer
// that cleans to nothing is `malformed`; any other failure is rethrown unchanged.
OpenRouterReply finishTaskOutcome(const std::optional<QByteArray>& answer, std::exception_ptr failure,
                                  const RouterReceipt& receipt, const OpenRouterResearch& research, Instant now,
                                  const CivilCalendar& calendar);

}  // namespace qiro
