#include "QiroCore/Foundation/JsonText.h"

#include "QiroCore/Foundation/Text.h"

#include "QiroCore/Foundation/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qiro::jsontext {

namespace {

void appendEscapedByte(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            if (c < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escape, 6);
            } else {
                out += static_cast<char>(c);
            }
    }
}

// Below this magnitude every whole double is an exact integer that prints
// without an exponent; larger ones keep the floating-point form.
constexpr double kIntegerLimit = 1e15;

// The bytes of `utf8` with JSON's escapes, unquoted: runs that need none
// are appended whole.
void appendEscaped(std::string& out, std::string_view utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
        const char* run = p;
        while (run != end && static_cast<unsigned char>(*run) >= 0x20 && *run != '"' && *run != '\\') ++run;
        out.append(p, static_cast<std::size_t>(run - p));
        if (run == end) return;
        appendEscapedByte(out, static_cast<unsigned char>(*run));
        p = run + 1;
    }
}

}  // namespace

void appendUtf8(std::string& out, std::string_view utf8) {
    out += '"';
    appendEscaped(out, utf8);
    out += '"';
}

void appendString(std::string& out, const QString& s) {
    out += '"';
    // Plain ASCII, the common case, goes straight from UTF-16; other text goes
    // through Qt's UTF-8 encoder so both writers agree on every code point.
    const QChar* p = s.constData();
    const QChar* end = p + s.size();
    bool ascii = true;
    for (const QChar* q = p; q != end; ++q) {
        if (q->unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Room for the text as it is; escapes grow it as they come.
        std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(end - p));
        for (; p != end; ++p) {
            const char16_t c = p->unicode();
            if (c >= 0x20 && c != '"' && c != '\\') {
                out[at++] = static_cast<char>(c);
                continue;
            }
            out.resize(at);
            appendEscapedByte(out, static_cast<unsigned char>(c));
            at = out.size();
            out.resize(at + static_cast<std::size_t>(end - p - 1));
        }
        out.resize(at);
    } else {
        const QByteArray utf8 = text::toUtf8(s);
        appendEscaped(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    out += '"';
}

void appendUuid(std::string& out, const QUuid& id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::uint8_t bytes[16] = {
        static_cast<std::uint8_t>(id.data1 >> 24), static_cast<std::uint8_t>(id.data1 >> 16),
        static_cast<std::uint8_t>(id.data1 >> 8),  static_cast<std::uint8_t>(id.data1),
        static_cast<std::uint8_t>(id.data2 >> 8),  static_cast<std::uint8_t>(id.data2),
        static_cast<std::uint8_t>(id.data3 >> 8),  static_cast<std::uint8_t>(id.data3),
    };
    std::memcpy(bytes + 8, id.data4, 8);
    char text[38];
    int n = 0;
    text[n++] = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text[n++] = '-';
        text[n++] = kHex[bytes[i] >> 4];
        text[n++] = kHex[bytes[i] & 0xF];
    }
    text[n++] = '"';
    out.append(text, static_cast<std::size_t>(n));
}

void appendNumber(std::string& out, double value, std::string_view what) {
    if (!std::isfinite(value)) throw JsonError(std::string(what), "a number that JSON cannot carry (NaN or infinity)");
    char buffer[64];
    if (std::fabs(value) < kIntegerLimit && value == std::trunc(value)) {
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return;
    }
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void appendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void appendInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace qiro::jsontext
