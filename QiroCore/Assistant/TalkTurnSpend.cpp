#include "QiroCore/Assistant/TalkTurnSpend.h"

#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Parsing/CheckedNumber.h"

#include <algorithm>
#include <limits>

namespace qiro {

const QString& TalkTurnSpend::limitText() {
    static const QString text = QStringLiteral("I've used this task's $0.50 limit.");
    return text;
}

void TalkTurnSpend::reserve(std::int64_t amount) {
    const std::optional<long long> taken = checked::add(m_held, m_spent);
    const std::optional<long long> total = taken ? checked::add(*taken, amount) : std::nullopt;
    if (amount < 0 || amount > kLimitMicros || !total || *total > kLimitMicros)
        talkToolFailure(refusalText());
    m_held += amount;
}

QString TalkTurnSpend::refusalText() const {
    return spendLimitSentence(m_spent, m_held, kLimitMicros);
}

void TalkTurnSpend::settle(std::optional<std::int64_t> actual, std::int64_t reserved) {
    if (!actual || *actual < 0)
        return;
    m_held = std::max<std::int64_t>(0, m_held - std::max<std::int64_t>(0, reserved));
    m_spent = checked::add(m_spent, *actual).value_or(std::numeric_limits<std::int64_t>::max());
}

void TalkTurnSpend::release(std::int64_t reserved) {
    m_held = std::max<std::int64_t>(0, m_held - std::max<std::int64_t>(0, reserved));
}

std::int64_t estimateStepReserve(const QString& input, const QString& instructions, qsizetype schemaBytes,
                                 const std::optional<QString>& note) {
    // UTF-8 length without building the bytes: 1 to 3 bytes per UTF-16 unit,
    // 4 per surrogate pair (2 units).
    const auto utf8Bytes = [](const QString& text) -> std::int64_t {
        std::int64_t n = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
        }
        return n;
    };
    std::int64_t total = utf8Bytes(input) + utf8Bytes(instructions) + static_cast<std::int64_t>(schemaBytes) +
                         (note ? utf8Bytes(*note) : 0) + TalkTurnSpend::kReplyAllowance;
    return std::max(TalkTurnSpend::kMinimumReserve, total);
}

}  // namespace qiro
