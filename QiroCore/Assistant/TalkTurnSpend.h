#pragma once
// What one assistant turn (or one task-chat exchange) may cost at a paid
// provider: every step reserves an estimate before it sends and settles it
// when the provider reports the real cost. The limit is $0.50 for one
// reservation and for everything held and spent together.
//
// Money in micro-dollars; sums through checked arithmetic. A settle without a
// reported cost keeps its reservation held (the provider may still bill it);
// `release` gives back a reservation that got no reply, or one on a route
// that never bills the owner.
//
// Every caller is on the main thread (the client's cost callbacks arrive
// there too), so the account is a plain object; operations never interleave.

#include <cstdint>
#include <optional>

#include <QByteArrayView>
#include <QString>

namespace qiro {

class TalkTurnSpend {
public:
    static constexpr std::int64_t kLimitMicros = 500'000;
    static constexpr std::int64_t kMinimumReserve = 70'000;
    static constexpr std::int64_t kReplyAllowance = 16'384;

    // "I've used this task's $0.50 limit."
    static const QString& limitText();
    // The refusal as the account stands: what was spent and what is set aside
    // (spendLimitSentence); limitText once everything is spent.
    QString refusalText() const;

    std::int64_t held() const { return m_held; }
    std::int64_t spent() const { return m_spent; }
    void setHeld(std::int64_t held) { m_held = held; }
    void setSpent(std::int64_t spent) { m_spent = spent; }

    // Throws TalkToolFailure (refusalText) when `amount` is negative or above
    // the limit, or when held + spent + amount is above it.
    void reserve(std::int64_t amount);
    // A reported cost: held drops by `reserved` (not below 0), spent grows by
    // `actual`. None or a negative cost changes nothing.
    void settle(std::optional<std::int64_t> actual, std::int64_t reserved);
    // Gives back a reservation that will never be billed.
    void release(std::int64_t reserved);

private:
    std::int64_t m_held = 0;
    std::int64_t m_spent = 0;
};

// max(70,000, bytes of input + instructions + schema + note + 16,384).
std::int64_t estimateStepReserve(const QString& input, const QString& instructions, qsizetype schemaBytes,
                                 const std::optional<QString>& note);

}  // namespace qiro
