#pragma once
// The callbacks the model clients hand results and money to. Asynchronous ones
// are coroutines the client awaits in line; they may throw, and their error then
// ends the request unchanged. A callable must stay alive until its awaited task
// has finished (the clients keep the std::function for the whole request).
//
// Money is in micro-dollars; an absent cost means the provider reported none.

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace qiro {

struct OpenRouterResearch;

// Sees the raw text of a reply's message before the reply is checked.
using ReplyObserver = std::function<void(const QString& text)>;
// Told the reported cost of a reply, synchronously.
using CostReporter = std::function<void(std::optional<std::int64_t> micros)>;
// Settles the caller's spend account with the reported cost.
using CostSettler = std::function<QCoro::Task<>(std::optional<std::int64_t> micros)>;
// Sets spend aside before a request.
using SpendHold = std::function<QCoro::Task<>(std::int64_t micros)>;
// Learns what a request cost: `spent` (0 when unknown), whether more may still be
// billed (the cost was unknown), and what was held for it.
using SpendObserver = std::function<QCoro::Task<>(std::int64_t spent, bool mayStillBeBilled, std::int64_t held)>;
// Told when a fresh research result is ready.
using ResearchFinished = std::function<QCoro::Task<>(const OpenRouterResearch& research)>;
// Sees every successful research result, synchronously.
using ResearchObserver = std::function<void(const OpenRouterResearch& research)>;

}  // namespace qiro
