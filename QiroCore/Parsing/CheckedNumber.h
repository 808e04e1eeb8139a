#pragma once
// Reading numbers typed in phrases, and arithmetic on them that reports
// overflow instead of wrapping: a count too large for 64 bits means "no date",
// never a wrong date.

#include <QStringView>

#include <optional>

namespace qiro::checked {

// A non-empty run of ASCII decimal digits as a 64-bit integer; nothing for any
// other character (digits of other scripts included) or when it does not fit.
inline std::optional<long long> readDecimal(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10LL, &value)) return std::nullopt;
        if (__builtin_add_overflow(value, static_cast<long long>(u - u'0'), &value)) return std::nullopt;
    }
    return value;
}

inline std::optional<long long> multiply(long long a, long long b) {
    long long r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

inline std::optional<long long> add(long long a, long long b) {
    long long r = 0;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

}  // namespace qiro::checked
