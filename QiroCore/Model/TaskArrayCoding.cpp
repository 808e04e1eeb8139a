#include "QiroCore/Model/TaskArrayCoding.h"

#include "QiroCore/Foundation/JsonScan.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/TaskKeys.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

// The direct reader works in two steps per task object: one scan that checks the
// JSON syntax (as strictly as the tree parser: RFC 8259 numbers, well-formed
// UTF-8, escapes, paired surrogates) and notes where each known key's value sits,
// then the decoding of those values in the task's reading order. Anything the
// direct reader does not handle itself throws `Fallback`, and the element is read
// through the tree route instead, so values and errors stay those of that route.

namespace qiro {

namespace {

struct Fallback {};

constexpr const char* kNumberOutOfRange = "not valid JSON (a number is out of range)";

using namespace taskkeys;

// Any key longer than two letters might be a long key, which the tree route reads.
bool mayBeLongKey(std::string_view k) {
    return k.size() > 2;
}

// One value as found by the scan.
struct Token {
    const char* begin = nullptr;
    const char* end = nullptr;
    char kind = 0;         // '"' string, '0' number, 't' true, 'f' false, 'n' null, '{' object, '[' array
    bool escapes = false;  // a string with backslash escapes
    bool integer = false;  // a number without fraction or exponent
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

using jsonscan::hex4;
using jsonscan::hexValue;
using jsonscan::utf8Sequence;

class Scanner {
public:
    Scanner(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    const char* position() const { return m_p; }
    bool atEnd() const { return m_p == m_end; }

    void skipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Consumes `c` after optional whitespace.
    bool take(char c) {
        skipSpace();
        if (m_p != m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool peek(char c) {
        skipSpace();
        return m_p != m_end && *m_p == c;
    }

    // Scans one value (after whitespace); false on a syntax error.
    bool value(Token& t) {
        skipSpace();
        if (m_p == m_end)
            return false;
        t = Token{};
        t.begin = m_p;
        bool ok = false;
        switch (*m_p) {
        case '"': t.kind = '"'; ok = string(t.escapes); break;
        case '{': t.kind = '{'; ok = nested(); break;
        case '[': t.kind = '['; ok = nested(); break;
        case 't': t.kind = 't'; ok = literal("true"); break;
        case 'f': t.kind = 'f'; ok = literal("false"); break;
        case 'n': t.kind = 'n'; ok = literal("null"); break;
        default: t.kind = '0'; ok = number(t.integer); break;
        }
        t.end = m_p;
        return ok;
    }

    // A string at the current position (after whitespace): its raw content.
    bool key(std::string_view& content, bool& escapes) {
        skipSpace();
        const char* start = m_p;
        if (!string(escapes))
            return false;
        content = std::string_view(start + 1, static_cast<std::size_t>(m_p - start - 2));
        return true;
    }

private:
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        return true;
    }

    bool number(bool& integer) {
        const char* q = m_p;
        if (q != m_end && *q == '-')
            ++q;
        if (q == m_end)
            return false;
        if (*q == '0') {
            ++q;
        } else if (*q >= '1' && *q <= '9') {
            while (q != m_end && isDigit(*q))
                ++q;
        } else {
            return false;
        }
        integer = true;
        if (q != m_end && *q == '.') {
            integer = false;
            ++q;
            if (q == m_end || !isDigit(*q))
                return false;
            while (q != m_end && isDigit(*q))
                ++q;
        }
        if (q != m_end && (*q == 'e' || *q == 'E')) {
            integer = false;
            ++q;
            if (q != m_end && (*q == '+' || *q == '-'))
                ++q;
            if (q == m_end || !isDigit(*q))
                return false;
            while (q != m_end && isDigit(*q))
                ++q;
        }
        m_p = q;
        return true;
    }

    bool string(bool& escapes) {
        if (m_p == m_end || *m_p != '"')
            return false;
        ++m_p;
        escapes = false;
        while (m_p != m_end) {
            skipPlainAscii();
            if (m_p == m_end)
                break;
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                escapes = true;
                if (!escape())
                    return false;
                continue;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int n = utf8Sequence(reinterpret_cast<const unsigned char*>(m_p),
                                       reinterpret_cast<const unsigned char*>(m_end));
            if (n == 0)
                return false;
            m_p += n;
        }
        return false;
    }

    // Skips 8 bytes at a time while none is a quote, a backslash, a control
    // character or part of a multi-byte sequence.
    void skipPlainAscii() {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (m_end - m_p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, m_p, 8);
            const std::uint64_t quote = w ^ (ones * '"');
            const std::uint64_t slash = w ^ (ones * '\\');
            const std::uint64_t special = (w | ((quote - ones) & ~quote) | ((slash - ones) & ~slash) |
                                           ((w - ones * 0x20) & ~w)) &
                                          highs;
            if (special)
                return;
            m_p += 8;
        }
    }

    bool escape() {
        ++m_p;  // the backslash
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': ++m_p; return true;
        case 'u': break;
        default: return false;
        }
        unsigned cp = 0;
        if (!hex4(m_p + 1, m_end, cp))
            return false;
        m_p += 5;
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return false;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned lo = 0;
            if (m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u' || !hex4(m_p + 2, m_end, lo) || lo < 0xDC00 ||
                lo > 0xDFFF)
                return false;
            m_p += 6;
        }
        return true;
    }

    // An object or array, checked without recursion so deep nesting cannot
    // exhaust the stack.
    bool nested() {
        std::string open;  // '{' or '[' per level
        open += *m_p++;
        bool expectValue = true;  // at the start of a container
        while (!open.empty()) {
            skipSpace();
            if (m_p == m_end)
                return false;
            const char closer = open.back() == '{' ? '}' : ']';
            if (expectValue && *m_p == closer) {  // empty container
                ++m_p;
                open.pop_back();
                expectValue = false;
                continue;
            }
            if (!expectValue) {
                if (*m_p == ',') {
                    ++m_p;
                } else if (*m_p == closer) {
                    ++m_p;
                    open.pop_back();
                    continue;
                } else {
                    return false;
                }
            }
            if (open.back() == '{') {
                bool escapes = false;
                std::string_view k;
                if (!key(k, escapes) || !take(':'))
                    return false;
            }
            skipSpace();
            if (m_p != m_end && (*m_p == '{' || *m_p == '[')) {
                open += *m_p++;
                expectValue = true;
                continue;
            }
            Token t;
            if (!value(t))
                return false;
            expectValue = false;
        }
        return true;
    }

    const char* m_p;
    const char* m_end;
};

// MARK: Decoding the values the scan found

std::string unescaped(const Token& t) {
    std::string out;
    out.reserve(static_cast<std::size_t>(t.end - t.begin));
    const char* p = t.begin + 1;
    const char* end = t.end - 1;
    while (p != end) {
        if (*p != '\\') {
            out += *p++;
            continue;
        }
        ++p;
        switch (*p++) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: {  // 'u', checked by the scan
            unsigned cp = 0;
            hex4(p, end, cp);
            p += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned lo = 0;
                hex4(p + 2, end, lo);
                p += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            }
            jsonscan::appendUtf8(out, cp);
        }
        }
    }
    return out;
}

QString toString(const Token& t) {
    if (t.kind != '"')
        throw Fallback{};
    if (!t.escapes)
        return text::fromUtf8(t.begin + 1, t.end - t.begin - 2);
    const std::string s = unescaped(t);
    return text::fromUtf8(s);
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in either case, as the tree route reads it.
QUuid toUuid(const Token& t) {
    if (t.kind != '"' || t.escapes || t.end - t.begin != 38)
        throw Fallback{};
    const char* p = t.begin + 1;
    if (p[8] != '-' || p[13] != '-' || p[18] != '-' || p[23] != '-')
        throw Fallback{};
    // Offsets of the 16 hex pairs between the dashes.
    static constexpr int kPairs[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    std::uint8_t bytes[16];
    int bad = 0;
    for (int n = 0; n < 16; ++n) {
        const int hi = hexValue(p[kPairs[n]]);
        const int lo = hexValue(p[kPairs[n] + 1]);
        bad |= hi | lo;  // negative when either is not a hex digit
        bytes[n] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (bad < 0)
        throw Fallback{};
    return QUuid(static_cast<uint>(bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]),
                 static_cast<ushort>(bytes[4] << 8 | bytes[5]), static_cast<ushort>(bytes[6] << 8 | bytes[7]),
                 bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

double toDouble(const Token& t) {
    if (t.kind != '0')
        throw Fallback{};
    if (t.integer) {
        std::int64_t v = 0;
        const auto r = std::from_chars(t.begin, t.end, v);
        if (r.ec != std::errc() || r.ptr != t.end)
            throw Fallback{};
        return static_cast<double>(v);
    }
    double v = 0;
    const auto r = std::from_chars(t.begin, t.end, v);
    if (r.ec != std::errc() || r.ptr != t.end || !std::isfinite(v))
        throw Fallback{};
    return v;
}

bool toBool(const Token& t) {
    if (t.kind == 't')
        return true;
    if (t.kind == 'f')
        return false;
    throw Fallback{};
}

Priority toPriority(const Token& t) {
    if (t.kind != '0' || !t.integer || t.end - t.begin != 1 || *t.begin < '1' || *t.begin > '4')
        throw Fallback{};
    return static_cast<Priority>(*t.begin - '0');
}

QStringList toLabels(const Token& t) {
    if (t.kind != '[')
        throw Fallback{};
    QStringList out;
    Scanner s(t.begin + 1, t.end);
    if (s.take(']'))
        return out;
    do {
        Token e;
        s.value(e);
        out.append(toString(e));
    } while (s.take(','));
    return out;
}

Due toDue(const Token& t) {
    if (t.kind != '{')
        throw Fallback{};
    // Short key, else long key; null is absent; a repeated key goes the tree route.
    Token values[4][2];
    bool seen[4][2] = {};
    Scanner s(t.begin + 1, t.end);
    if (!s.peek('}')) {
        do {
            std::string_view k;
            bool escapes = false;
            s.key(k, escapes);
            s.take(':');
            Token v;
            s.value(v);
            if (escapes)
                throw Fallback{};
            int field = -1;
            int isLong = 0;
            if (k == "d") field = 0;
            else if (k == "t") field = 1;
            else if (k == "s") field = 2;
            else if (k == "r") field = 3;
            else if (k == "date") field = 0, isLong = 1;
            else if (k == "hasTime") field = 1, isLong = 1;
            else if (k == "string") field = 2, isLong = 1;
            else if (k == "isRecurring") field = 3, isLong = 1;
            if (field < 0)
                continue;
            if (seen[field][isLong])
                throw Fallback{};
            seen[field][isLong] = true;
            if (v.kind != 'n')
                values[field][isLong] = v;
        } while (s.take(','));
    }
    auto pick = [&](int f) -> const Token* {
        if (values[f][0].kind)
            return &values[f][0];
        return values[f][1].kind ? &values[f][1] : nullptr;
    };
    const Token* date = pick(0);
    if (!date)
        throw Fallback{};
    Due due;
    due.date = Instant{toDouble(*date)};
    if (const Token* v = pick(1))
        due.hasTime = toBool(*v);
    if (const Token* v = pick(2))
        due.string = toString(*v);
    if (const Token* v = pick(3))
        due.isRecurring = toBool(*v);
    return due;
}

TaskStatus toStatus(const Token& t) {
    if (t.kind != '"' || t.escapes)
        throw Fallback{};
    const std::optional<TaskStatus> s =
        taskStatusFromRaw(std::string_view(t.begin + 1, static_cast<std::size_t>(t.end - t.begin - 2)));
    if (!s)
        throw Fallback{};
    return *s;
}

// parseJson, with the parser's other refusals (a number too large for a double)
// worded as a JsonError too, so damaged text never escapes as another exception.
Json parseText(std::string_view text) {
    try {
        return parseJson(text);
    } catch (const nlohmann::json::exception&) {
        throw JsonError({}, kNumberOutOfRange);
    }
}

Json toTree(const Token& t) {
    return parseText(std::string_view(t.begin, static_cast<std::size_t>(t.end - t.begin)));
}

// Where each known key's value sits in one task object, found in one scan that
// also checks the object's syntax.
struct TaskTokens {
    const char* begin = nullptr;
    const char* end = nullptr;
    std::array<Token, kFieldCount> values{};
    bool direct = true;  // false: the element must be read through the tree route
};

// Scans the object at the scanner's position; false on a syntax error.
bool scanTask(Scanner& s, TaskTokens& tokens) {
    s.skipSpace();
    tokens.begin = s.position();
    if (!s.take('{'))
        return false;
    std::array<bool, kFieldCount> seen{};
    if (!s.take('}')) {
        do {
            std::string_view k;
            bool escapes = false;
            Token v;
            if (!s.key(k, escapes) || !s.take(':') || !s.value(v))
                return false;
            if (escapes) {
                tokens.direct = false;
                continue;
            }
            const int f = fieldOfShortKey(k);
            if (f < 0) {
                if (mayBeLongKey(k))
                    tokens.direct = false;  // long keys go the tree route
                continue;
            }
            if (seen[f])
                tokens.direct = false;  // the tree keeps the last of repeated keys
            seen[f] = true;
            if (v.kind != 'n')
                tokens.values[f] = v;
        } while (s.take(','));
        if (!s.take('}'))
            return false;
    }
    tokens.end = s.position();
    return true;
}

// Decodes one task from its scanned values, in the task's reading order.
TaskFields decodeTask(const TaskTokens& tokens) {
    if (!tokens.direct)
        throw Fallback{};
    const auto& values = tokens.values;
    auto has = [&](Field f) { return values[f].kind != 0; };
    if (!has(fId) || !has(fContent) || !has(fProjectID) || !has(fCreatedAt))
        throw Fallback{};

    TaskFields t;
    t.id = toUuid(values[fId]);
    t.content = toString(values[fContent]);
    t.projectID = toUuid(values[fProjectID]);
    if (has(fDescription))
        t.description = toString(values[fDescription]);
    if (has(fPriority))
        t.priority = toPriority(values[fPriority]);
    if (has(fParentID))
        t.parentID = toUuid(values[fParentID]);
    if (has(fLabels))
        t.labels = toLabels(values[fLabels]);
    if (has(fDue))
        t.due = toDue(values[fDue]);
    if (has(fStartDate))
        t.startDate = Instant{toDouble(values[fStartDate])};
    if (has(fSectionID))
        t.sectionID = toUuid(values[fSectionID]);
    if (has(fCompletedByOrlo))
        t.completedByOrlo = toBool(values[fCompletedByOrlo]);
    if (has(fUnread))
        t.unread = toBool(values[fUnread]);
    t.createdAt = Instant{toDouble(values[fCreatedAt])};
    if (has(fCompletedAt))
        t.completedAt = Instant{toDouble(values[fCompletedAt])};
    if (has(fChildOrder))
        t.childOrder = toDouble(values[fChildOrder]);
    if (has(fDayOrder))
        t.dayOrder = toDouble(values[fDayOrder]);
    if (has(fIsCollapsed))
        t.isCollapsed = toBool(values[fIsCollapsed]);
    // The assistant's records are rare: the tree readers keep their rules in one place.
    if (has(fResult))
        t.setResult(TaskResult::fromJson(toTree(values[fResult]), "r"));
    if (has(fKivNoteBlock))
        t.setKivNoteBlock(KivNoteBlock::fromJson(toTree(values[fKivNoteBlock]), "kn"));
    if (has(fQuestion))
        t.setQuestion(AgentQuestion::fromJson(toTree(values[fQuestion]), "q"));
    if (has(fStatus))
        t.status = toStatus(values[fStatus]);
    if (has(fAssignee))
        t.setAssignee(toString(values[fAssignee]));
    if (has(fOrigin))
        t.setOrigin(toString(values[fOrigin]));
    return t;
}

std::vector<TaskItem> decodeThroughTree(std::string_view text, const std::string& path) {
    const Json array = parseText(text);
    if (!array.is_array())
        throw JsonError(path, "expected an array of tasks");
    std::vector<TaskItem> out;
    out.reserve(array.size());
    std::size_t i = 0;
    for (const Json& e : array)
        out.push_back(TaskItem::fromJson(e, indexPath(path, i++)));
    return out;
}

}  // namespace

std::vector<TaskItem> decodeTaskArray(std::string_view text, const std::string& path) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    Scanner s(begin, end);
    std::vector<TaskItem> out;
    // Whatever the direct reader cannot settle (a syntax error, a field error, an
    // odd element) is settled by the tree route, which also decides which error
    // is reported first.
    if (!s.take('['))
        return decodeThroughTree(text, path);
    out.reserve(text.size() / 200 + 1);
    if (!s.take(']')) {
        do {
            TaskTokens tokens;
            if (!s.peek('{'))
                return decodeThroughTree(text, path);  // not an object: the tree route words the error
            if (!scanTask(s, tokens))
                return decodeThroughTree(text, path);
            try {
                out.emplace_back(decodeTask(tokens));
            } catch (const Fallback&) {
                try {
                    const Json tree =
                        parseText(std::string_view(tokens.begin, static_cast<std::size_t>(tokens.end - tokens.begin)));
                    out.push_back(TaskItem::fromJson(tree, indexPath(path, out.size())));
                } catch (const JsonError&) {
                    return decodeThroughTree(text, path);
                }
            } catch (const JsonError&) {
                return decodeThroughTree(text, path);
            }
        } while (s.take(','));
        if (!s.take(']'))
            return decodeThroughTree(text, path);
    }
    s.skipSpace();
    if (!s.atEnd())
        return decodeThroughTree(text, path);
    return out;
}

std::string encodeTaskArray(std::span<const TaskItem> tasks) {
    std::string out;
    out.reserve(tasks.size() * 256 + 2);
    out += '[';
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (i)
            out += ',';
        tasks[i].appendJson(out);
    }
    out += ']';
    return out;
}

}  // namespace qiro
