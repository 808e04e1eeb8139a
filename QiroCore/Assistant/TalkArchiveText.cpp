#include "QiroCore/Assistant/TalkArchiveText.h"

#include "QiroCore/Foundation/JsonScan.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/TaskArrayCoding.h"
#include "QiroCore/Model/RecordJson.h"

#include <charconv>
#include <span>
#include <vector>
#include <cmath>
#include <cstdint>
#include <string>

namespace qiro::TalkArchiveText {

namespace {

// MARK: Writing (the bytes nlohmann's compact dump gives)

constexpr char kHex[] = "0123456789ABCDEF";

void put(std::string& out, const std::string& text) {
    out += text;
}

// Upper case, no braces: the text of uuidToJson, quoted. Made in place and
// appended once: a long transcript writes tens of thousands of ids.
void writeUuid(std::string& out, const QUuid& id) {
    char text[38];
    char* p = text;
    const auto hex = [&p](std::uint64_t value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            *p++ = kHex[(value >> shift) & 0xF];
    };
    *p++ = '"';
    hex(id.data1, 8);
    *p++ = '-';
    hex(id.data2, 4);
    *p++ = '-';
    hex(id.data3, 4);
    *p++ = '-';
    hex(id.data4[0], 2);
    hex(id.data4[1], 2);
    *p++ = '-';
    for (int i = 2; i < 8; ++i)
        hex(id.data4[i], 2);
    *p++ = '"';
    out.append(text, sizeof text);
}

void writeUuids(std::string& out, const QList<QUuid>& ids) {
    out += '[';
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i)
            out += ',';
        writeUuid(out, ids[i]);
    }
    out += ']';
}

// UTF-8 as it is (QString's UTF-8 is always well formed); quote, backslash and
// control characters escaped as nlohmann escapes them.
void writeString(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, static_cast<std::size_t>(p - run));
        run = p + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            static constexpr char lower[] = "0123456789abcdef";
            out += "\\u00";
            out += lower[c >> 4];
            out += lower[c & 0xF];
        }
        }
    }
    out.append(run, static_cast<std::size_t>(end - run));
    out += '"';
}

void writeMessage(std::string& out, const TalkMessage& m) {
    out += "{\"id\":";
    writeUuid(out, m.id);
    out += m.owner ? ",\"owner\":true,\"text\":" : ",\"owner\":false,\"text\":";
    writeString(out, m.text);
    out += ",\"tasks\":";
    writeUuids(out, m.tasks);
    out += ",\"chips\":";
    writeUuids(out, m.chips);
    out += ",\"created\":";
    put(out, m.created.isEmpty() ? std::string("[]") : writeJson(recordjson::recordList(m.created)));
    if (m.resultKind) {
        out += ",\"resultKind\":";
        writeString(out, *m.resultKind);
    }
    if (m.displayLimit) {
        out += ",\"displayLimit\":";
        put(out, std::to_string(*m.displayLimit));
    }
    if (m.change) {
        out += ",\"change\":";
        put(out, writeJson(m.change->toJson()));
    }
    if (m.effect) {
        out += ",\"effect\":";
        put(out, writeJson(m.effect->toJson()));
    }
    if (m.entities) {
        out += ",\"entities\":";
        put(out, writeJson(recordjson::recordList(*m.entities)));
    }
    if (m.deleted) {
        out += ",\"deleted\":";
        put(out, writeJson(recordjson::recordList(*m.deleted)));
    }
    if (m.confirmation) {
        out += ",\"confirmation\":";
        writeUuid(out, *m.confirmation);
    }
    if (m.pick) {
        out += ",\"pick\":";
        writeUuid(out, *m.pick);
    }
    if (m.proposal) {
        out += ",\"proposal\":";
        put(out, writeJson(m.proposal->toJson()));
    }
    if (m.outcome) {
        out += ",\"outcome\":";
        writeString(out, *m.outcome);
    }
    if (m.field) {
        out += ",\"field\":";
        put(out, writeJson(recordjson::rawJson(rawValue(*m.field))));
    }
    out += '}';
}

// MARK: Reading

class Reader {
public:
    explicit Reader(std::string_view text) : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    [[noreturn]] void syntax() const {
        throw JsonError({}, "not valid JSON (at byte " + std::to_string(m_p - m_begin + 1) + ")");
    }

    void space() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool atEnd() const { return m_p == m_end; }
    char peek() {
        space();
        if (m_p == m_end)
            syntax();
        return *m_p;
    }
    void expect(char c) {
        if (peek() != c)
            syntax();
        ++m_p;
    }
    // After a value inside a container: true for a comma, false for the closing bracket.
    bool more(char close) {
        const char c = peek();
        ++m_p;
        if (c == ',')
            return true;
        if (c != close)
            syntax();
        return false;
    }
    // "[]" (or "{}") next: taken; anything else is left where it is.
    bool takeEmpty(char open, char close) {
        const char* at = m_p;
        space();
        if (m_p != m_end && *m_p == open) {
            ++m_p;
            space();
            if (m_p != m_end && *m_p == close) {
                ++m_p;
                return true;
            }
        }
        m_p = at;
        return false;
    }
    bool empty(char close) {
        if (peek() != close)
            return false;
        ++m_p;
        return true;
    }

    // A string's decoded UTF-8; the opening quote not yet read.
    void string(std::string& out) {
        expect('"');
        out.clear();
        const char* run = m_p;
        for (;;) {
            if (m_p == m_end)
                syntax();
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.append(run, static_cast<std::size_t>(m_p - run));
                ++m_p;
                return;
            }
            if (c < 0x20)
                syntax();
            if (c == '\\') {
                out.append(run, static_cast<std::size_t>(m_p - run));
                ++m_p;
                escape(out);
                run = m_p;
                continue;
            }
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            utf8Sequence();
        }
    }

    // Skips one value of any kind, checking it; returns its text.
    std::string_view skip() {
        space();
        const char* start = m_p;
        skipValue(0);
        return {start, static_cast<std::size_t>(m_p - start)};
    }

    bool isNull() {
        if (peek() != 'n')
            return false;
        literal("null");
        return true;
    }

    std::optional<bool> boolean() {
        switch (peek()) {
        case 't': literal("true"); return true;
        case 'f': literal("false"); return false;
        default: return std::nullopt;
        }
    }

    // A number's text, checked against the JSON grammar.
    std::string_view number() {
        space();
        const char* start = m_p;
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            syntax();
        if (*m_p == '0')
            ++m_p;
        else
            digits();
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                syntax();
            digits();
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                syntax();
            digits();
        }
        return {start, static_cast<std::size_t>(m_p - start)};
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void digits() {
        while (m_p != m_end && isDigit(*m_p))
            ++m_p;
    }
    void literal(std::string_view word) {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            syntax();
        m_p += word.size();
    }

    unsigned hex4() {
        unsigned value = 0;
        if (!jsonscan::hex4(m_p, m_end, value))
            syntax();
        m_p += 4;
        return value;
    }

    // After the backslash.
    void escape(std::string& out) {
        if (m_p == m_end)
            syntax();
        const char c = *m_p++;
        switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': break;
        default: syntax();
        }
        unsigned code = hex4();
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                syntax();
            m_p += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                syntax();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            syntax();
        }
        jsonscan::appendUtf8(out, code);
    }

    // One well-formed multi-byte UTF-8 sequence (RFC 3629), at its lead byte.
    void utf8Sequence() {
        const int length = jsonscan::utf8Sequence(reinterpret_cast<const unsigned char*>(m_p),
                                                  reinterpret_cast<const unsigned char*>(m_end));
        if (length == 0)
            syntax();
        m_p += length;
    }

    void skipValue(int depth) {
        if (depth > 512)
            syntax();
        switch (peek()) {
        case '{':
            ++m_p;
            if (empty('}'))
                return;
            do {
                string(m_scratch);
                expect(':');
                skipValue(depth + 1);
            } while (more('}'));
            return;
        case '[':
            ++m_p;
            if (empty(']'))
                return;
            do
                skipValue(depth + 1);
            while (more(']'));
            return;
        case '"':
            string(m_scratch);
            return;
        case 't': literal("true"); return;
        case 'f': literal("false"); return;
        case 'n': literal("null"); return;
        default: number(); return;
        }
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    std::string m_scratch;
};

std::string keyPath(std::size_t index, std::string_view key) {
    std::string path = "messages[" + std::to_string(index) + "]";
    if (!key.empty()) {
        path += '.';
        path += key;
    }
    return path;
}

[[noreturn]] void wrongType(std::size_t index, std::string_view key, const char* expected) {
    throw JsonError(keyPath(index, key), std::string("expected ") + expected);
}

class MessageReader {
public:
    MessageReader(Reader& in, std::size_t index) : m_in(in), m_index(index) {}

    TalkMessage read() {
        if (m_in.peek() != '{')
            wrongType(m_index, {}, "an object");
        m_in.expect('{');
        bool hasID = false, hasOwner = false, hasText = false, hasTasks = false, hasChips = false, hasCreated = false;
        std::optional<QUuid> id;
        bool owner = false;
        QString text;
        QList<QUuid> tasks;
        QList<QUuid> chips;
        Json others = Json::object();  // the rarer records, read by their own readers
        std::optional<QString> resultKind;
        std::optional<std::int64_t> displayLimit;
        std::optional<QUuid> confirmation;
        std::optional<QUuid> pick;
        std::optional<QString> outcome;
        std::string key;
        if (!m_in.empty('}')) {
            do {
                m_in.string(key);
                m_in.expect(':');
                if (key == "id") {
                    hasID = !m_in.isNull();
                    id = hasID ? std::optional(uuid(key)) : std::nullopt;
                } else if (key == "owner") {
                    hasOwner = !m_in.isNull();
                    if (hasOwner)
                        owner = boolean(key);
                } else if (key == "text") {
                    hasText = !m_in.isNull();
                    if (hasText)
                        text = string(key);
                } else if (key == "tasks") {
                    hasTasks = !m_in.isNull();
                    tasks = hasTasks ? uuids(key) : QList<QUuid>();
                } else if (key == "chips") {
                    hasChips = !m_in.isNull();
                    chips = hasChips ? uuids(key) : QList<QUuid>();
                } else if (key == "created") {
                    hasCreated = !m_in.isNull();
                    others.erase("created");
                    if (hasCreated) {
                        // The empty list is by far the most common.
                        if (m_in.takeEmpty('[', ']'))
                            continue;
                        others["created"] = parseJson(m_in.skip());
                    }
                } else if (key == "resultKind") {
                    resultKind = m_in.isNull() ? std::nullopt : std::optional(string(key));
                } else if (key == "displayLimit") {
                    displayLimit = m_in.isNull() ? std::nullopt : std::optional(integer(key));
                } else if (key == "confirmation") {
                    confirmation = m_in.isNull() ? std::nullopt : std::optional(uuid(key));
                } else if (key == "pick") {
                    pick = m_in.isNull() ? std::nullopt : std::optional(uuid(key));
                } else if (key == "outcome") {
                    outcome = m_in.isNull() ? std::nullopt : std::optional(string(key));
                } else if (key == "change" || key == "effect" || key == "entities" || key == "deleted" ||
                           key == "proposal" || key == "field") {
                    others[key] = parseJson(m_in.skip());
                } else {
                    m_in.skip();  // unknown keys are skipped
                }
            } while (m_in.more('}'));
        }
        const auto required = [&](bool present, std::string_view name) {
            if (!present)
                throw JsonError(keyPath(m_index, name), "missing");
        };
        required(hasID, "id");
        required(hasOwner, "owner");
        required(hasText, "text");
        required(hasTasks, "tasks");
        required(hasChips, "chips");
        required(hasCreated, "created");

        // A message made here keeps its stored id (no new one is drawn).
        TalkMessage m{.id = *id,
                      .owner = owner,
                      .text = {},
                      .tasks = {},
                      .chips = {},
                      .created = {},
                      .resultKind = {},
                      .displayLimit = {},
                      .change = {},
                      .effect = {},
                      .entities = {},
                      .deleted = {},
                      .confirmation = {},
                      .pick = {},
                      .proposal = {},
                      .outcome = {},
                      .field = {}};
        if (!others.empty()) {
            // The rarer records through the message's own reader.
            others["id"] = uuidToJson(*id);
            others["owner"] = owner;
            others["text"] = "";
            others["tasks"] = Json::array();
            others["chips"] = Json::array();
            if (!others.contains("created"))
                others["created"] = Json::array();
            m = TalkMessage::fromJson(others, keyPath(m_index, {}));
        }
        m.id = *id;
        m.owner = owner;
        m.text = std::move(text);
        m.tasks = std::move(tasks);
        m.chips = std::move(chips);
        m.resultKind = std::move(resultKind);
        m.displayLimit = displayLimit;
        m.confirmation = confirmation;
        m.pick = pick;
        m.outcome = std::move(outcome);
        return m;
    }

private:
    QString string(const std::string& key) {
        if (m_in.peek() != '"')
            wrongType(m_index, key, "a string");
        m_in.string(m_buffer);
        return text::fromUtf8(m_buffer.data(), static_cast<qsizetype>(m_buffer.size()));
    }
    bool boolean(const std::string& key) {
        const std::optional<bool> value = m_in.boolean();
        if (!value)
            wrongType(m_index, key, "a Boolean");
        return *value;
    }
    // The key's path is made only for an error: ids are most of a transcript.
    QUuid uuidText(const std::string& key) {
        if (m_in.peek() != '"')
            throw JsonError(keyPath(m_index, key), "expected a UUID string");
        m_in.string(m_buffer);
        const QUuid id = parseUuid(std::string_view(m_buffer));
        if (id.isNull() && m_buffer != "00000000-0000-0000-0000-000000000000")
            throw JsonError(keyPath(m_index, key), "not a UUID: \"" + m_buffer.substr(0, 40) + "\"");
        return id;
    }
    QUuid uuid(const std::string& key) {
        if (m_in.peek() != '"')
            wrongType(m_index, key, "a UUID string");
        return uuidText(key);
    }
    QList<QUuid> uuids(const std::string& key) {
        if (m_in.peek() != '[')
            wrongType(m_index, key, "an array");
        m_in.expect('[');
        QList<QUuid> out;
        if (m_in.empty(']'))
            return out;
        do {
            if (m_in.peek() != '"')
                throw JsonError(keyPath(m_index, key) + "[" + std::to_string(out.size()) + "]",
                                "expected a UUID string");
            out.append(uuidText(key));
        } while (m_in.more(']'));
        return out;
    }
    std::int64_t integer(const std::string& key) {
        const char c = m_in.peek();
        if (c != '-' && (c < '0' || c > '9'))
            wrongType(m_index, key, "an integer");
        const std::string_view text = m_in.number();
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size())
            return value;
        // A fraction or an exponent: integral values only, as the JSON readers allow.
        double d = 0;
        try {
            d = std::stod(std::string(text));
        } catch (...) {
            throw JsonError(keyPath(m_index, key), "integer out of range");
        }
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18)
            throw JsonError(keyPath(m_index, key), "expected an integer, found a fraction");
        return static_cast<std::int64_t>(d);
    }

    Reader& m_in;
    std::size_t m_index;
    std::string m_buffer;
};

// The waiting change as a tree for its reader, but its whole store's task
// list decoded by the task coder (left empty in the tree).
Json pendingTree(Reader& in, std::optional<std::vector<TaskItem>>& storeTasks) {
    Json pending = Json::object();
    std::string key;
    std::string inner;
    in.expect('{');
    if (in.empty('}'))
        return pending;
    do {
        in.string(key);
        in.expect(':');
        if (key != "expectedStore" || in.peek() != '{') {
            pending[key] = parseJson(in.skip());
            continue;
        }
        Json store = Json::object();
        storeTasks.reset();
        in.expect('{');
        if (!in.empty('}')) {
            do {
                in.string(inner);
                in.expect(':');
                if (inner == "tasks" && in.peek() == '[') {
                    storeTasks = decodeTaskArray(in.skip(), "pending.expectedStore.tasks");
                    store[inner] = Json::array();
                } else {
                    if (inner == "tasks")
                        storeTasks.reset();
                    store[inner] = parseJson(in.skip());
                }
            } while (in.more('}'));
        }
        pending[key] = std::move(store);
    } while (in.more('}'));
    return pending;
}

}  // namespace

QByteArray write(const TalkArchive& archive) {
    // Everything but the messages through the records' own writers, except the
    // task list of a waiting change's whole store, written by the task coder.
    TalkArchive rest = archive;
    rest.messages.clear();
    std::optional<std::string> storeTasks;
    if (const std::optional<TalkPending>& pending = archive.pending(); pending && pending->expectedStore &&
                                                                        !pending->expectedStore->tasks.isEmpty()) {
        const QList<TaskItem>& tasks = pending->expectedStore->tasks;
        storeTasks = encodeTaskArray(std::span<const TaskItem>(tasks.constData(), std::size_t(tasks.size())));
        TalkPending shell = *pending;
        shell.expectedStore->tasks.clear();
        rest.setPending(std::move(shell));  // the same id: nothing is marked
    }
    const std::string tail = writeJson(rest.toJson());
    // Quotes inside texts are escaped, so this is the store's own key.
    std::size_t tasksAt = std::string::npos;
    if (storeTasks) {
        const std::size_t store = tail.find("\"expectedStore\":{");
        const std::size_t at = store == std::string::npos ? store : tail.find(",\"tasks\":[]", store);
        if (at == std::string::npos)
            throw JsonError("pending.expectedStore", "the task list has no place");
        tasksAt = at + 9;
    }
    static constexpr std::string_view kEmpty = "{\"messages\":[]";
    // The messages in a string of their own (appending there is cheap), then
    // everything copied once into the result, made at its final size.
    std::string messages;
    messages.reserve(static_cast<std::size_t>(archive.messages.size()) * 320);
    messages += "{\"messages\":[";
    for (qsizetype i = 0; i < archive.messages.size(); ++i) {
        if (i)
            messages += ',';
        writeMessage(messages, archive.messages[i]);
    }
    messages += ']';
    QByteArray out;
    out.reserve(static_cast<qsizetype>(messages.size() + tail.size() + (storeTasks ? storeTasks->size() : 0)));
    out.append(messages.data(), static_cast<qsizetype>(messages.size()));
    // The rest, with the store's task list in place of its empty one.
    if (tasksAt == std::string::npos) {
        out.append(tail.data() + kEmpty.size(), static_cast<qsizetype>(tail.size() - kEmpty.size()));
    } else {
        out.append(tail.data() + kEmpty.size(), static_cast<qsizetype>(tasksAt - kEmpty.size()));
        out.append(storeTasks->data(), static_cast<qsizetype>(storeTasks->size()));
        out.append(tail.data() + tasksAt + 2, static_cast<qsizetype>(tail.size() - tasksAt - 2));
    }
    return out;
}

TalkArchive read(std::string_view text) {
    // A byte order mark before the text is passed over, as the JSON reader does.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Reader in(text);
    Json rest = Json::object();
    QList<TalkMessage> messages;
    std::optional<std::vector<TaskItem>> storeTasks;
    std::string key;
    if (in.peek() != '{')
        throw JsonError({}, "expected an object");
    in.expect('{');
    if (!in.empty('}')) {
        do {
            in.string(key);
            in.expect(':');
            if (key == "messages" && in.peek() == '[') {
                in.expect('[');
                messages.clear();
                rest["messages"] = Json::array();
                if (in.empty(']'))
                    continue;
                do
                    messages.append(MessageReader(in, static_cast<std::size_t>(messages.size())).read());
                while (in.more(']'));
            } else if (key == "pending" && in.peek() == '{') {
                rest[key] = pendingTree(in, storeTasks);
            } else {
                if (key == "messages")
                    messages.clear();
                rest[key] = parseJson(in.skip());
            }
        } while (in.more('}'));
    }
    in.space();
    if (!in.atEnd())
        in.syntax();
    TalkArchive archive = TalkArchive::fromJson(rest);
    archive.messages = std::move(messages);
    if (storeTasks && archive.pending() && archive.pending()->expectedStore) {
        TalkPending pending = *archive.pending();
        pending.expectedStore->tasks = QList<TaskItem>(storeTasks->begin(), storeTasks->end());
        archive.setPending(std::move(pending));  // the same id: nothing is marked
    }
    return archive;
}

}  // namespace qiro::TalkArchiveText
