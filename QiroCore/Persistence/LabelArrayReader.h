#pragma once
// Reads the label column of task rows (a JSON array of strings) while a store
// file loads. Most tasks carry one of a few label lists, so the reader keeps
// one QStringList per distinct cell text and one QString per distinct name:
// equal cells give copies of one list, and equal names share their text.
//
// The common cell is read by a small exact scanner (an array of strings, with
// JSON white space and escapes); each new name is decoded once through the
// JSON layer's own string reader, so both routes give the same text. Anything
// the scanner does not take (another JSON value, a broken text) goes to the
// general reader, which reads it or throws its JsonError naming `path()`; the
// path is built only then.
//
// One reader per load; not shared between threads.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qiro {

class LabelArrayReader {
public:
    using PathOf = std::function<std::string()>;

    // The names of the array; throws JsonError (path from `path`) when the text
    // is not a JSON array of strings.
    QStringList read(std::string_view text, const PathOf& path);

    // The general route alone, for tests and as the fallback.
    static QStringList readGeneral(std::string_view text, const std::string& path);
    // How many texts went the general route (for tests).
    std::size_t generalReads() const { return m_generalReads; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Splits the array into its elements' raw (still escaped) bytes; false when
    // the text is anything but a well-formed array of strings.
    bool scan(std::string_view text);
    // The decoded name of one raw element; false when the JSON layer refuses it.
    bool name(std::string_view raw, bool escaped, QString& out);

    std::unordered_map<std::string, QStringList, TextHash, std::equal_to<>> m_lists;
    std::unordered_map<std::string, QString, TextHash, std::equal_to<>> m_names;
    struct Element {
        std::string_view raw;
        bool escaped;
    };
    std::vector<Element> m_elements;  // scratch of the last scan
    std::size_t m_generalReads = 0;
};

}  // namespace qiro
