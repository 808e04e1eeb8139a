#include "QiroCore/Persistence/LabelArrayReader.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

// Beyond these counts of distinct texts a load stops remembering new ones: a
// store whose every task has its own label list gains nothing from them.
constexpr std::size_t kMostLists = 4096;
constexpr std::size_t kMostNames = 4096;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

QStringList LabelArrayReader::readGeneral(std::string_view text, const std::string& path) {
    return recordjson::stringListFrom(parseJson(text), path);
}

QStringList LabelArrayReader::read(std::string_view text, const PathOf& path) {
    if (const auto known = m_lists.find(text); known != m_lists.end()) return known->second;
    QStringList list;
    bool exact = scan(text);
    if (exact && !m_elements.empty()) {
        list.reserve(static_cast<qsizetype>(m_elements.size()));
        for (const Element& e : m_elements) {
            QString decoded;
            if (!name(e.raw, e.escaped, decoded)) {
                exact = false;
                break;
            }
            list.append(std::move(decoded));
        }
    }
    if (!exact) {
        ++m_generalReads;
        list = readGeneral(text, path ? path() : std::string());
    }
    if (m_lists.size() < kMostLists) m_lists.emplace(std::string(text), list);
    return list;
}

bool LabelArrayReader::scan(std::string_view text) {
    m_elements.clear();
    const std::size_t n = text.size();
    std::size_t at = 0;
    auto skipSpace = [&] {
        while (at < n && isSpace(text[at])) ++at;
    };
    skipSpace();
    if (at >= n || text[at] != '[') return false;
    ++at;
    skipSpace();
    if (at < n && text[at] == ']') {
        ++at;
        skipSpace();
        return at == n;
    }
    for (;;) {
        if (at >= n || text[at] != '"') return false;
        const std::size_t start = ++at;
        bool escaped = false;
        while (at < n && text[at] != '"') {
            const auto c = static_cast<unsigned char>(text[at]);
            if (c < 0x20) return false;  // raw control characters are not JSON
            if (c == '\\') {
                escaped = true;
                at += 2;  // the escaped character cannot end the string
                continue;
            }
            ++at;
        }
        if (at >= n) return false;
        m_elements.push_back({text.substr(start, at - start), escaped});
        ++at;
        skipSpace();
        if (at < n && text[at] == ',') {
            ++at;
            skipSpace();
            continue;
        }
        if (at < n && text[at] == ']') {
            ++at;
            skipSpace();
            return at == n;
        }
        return false;
    }
}

bool LabelArrayReader::name(std::string_view raw, bool escaped, QString& out) {
    if (const auto known = m_names.find(raw); known != m_names.end()) {
        out = known->second;
        return true;
    }
    bool ascii = !escaped;
    for (std::size_t i = 0; ascii && i < raw.size(); ++i) ascii = static_cast<unsigned char>(raw[i]) < 0x80;
    if (ascii) {
        out = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
    } else {
        // Escapes and non-ASCII text: the JSON layer's reader decodes (and
        // checks) the string, so a name reads the same by either route.
        std::string quoted;
        quoted.reserve(raw.size() + 2);
        quoted += '"';
        quoted += raw;
        quoted += '"';
        try {
            out = jsonString(parseJson(quoted), {});
        } catch (const JsonError&) {
            return false;
        }
    }
    if (m_names.size() < kMostNames) m_names.emplace(std::string(raw), out);
    return true;
}

}  // namespace qiro
