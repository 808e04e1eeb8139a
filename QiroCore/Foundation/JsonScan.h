#pragma once
// The byte-level checks the direct JSON readers share: hex digits of a "\u"
// escape, well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at
// most U+10FFFF) and a code point written as UTF-8.
//
// Pure functions; any thread.

#include <array>
#include <cstdint>
#include <string>

namespace qiro::jsonscan {

// The value of a hex digit, -1 for any other byte.
inline int hexValue(char c) {
    static constexpr std::array<std::int8_t, 256> values = [] {
        std::array<std::int8_t, 256> table{};
        table.fill(-1);
        for (int d = '0'; d <= '9'; ++d)
            table[d] = static_cast<std::int8_t>(d - '0');
        for (int d = 'a'; d <= 'f'; ++d)
            table[d] = static_cast<std::int8_t>(d - 'a' + 10);
        for (int d = 'A'; d <= 'F'; ++d)
            table[d] = static_cast<std::int8_t>(d - 'A' + 10);
        return table;
    }();
    return values[static_cast<unsigned char>(c)];
}

// The four hex digits at p, when there are four.
inline bool hex4(const char* p, const char* end, unsigned& out) {
    if (end - p < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = hexValue(p[i]);
        if (v < 0)
            return false;
        out = out * 16 + static_cast<unsigned>(v);
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0.
inline int utf8Sequence(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return end - p > i && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c == 0xE0)
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED)
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

inline void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace qiro::jsonscan
