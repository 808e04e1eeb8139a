#pragma once
// A regular expression bound to the shared RegexCache, and the matching
// operations the grammars use: first match, all matches, replace-all.
//
// Ranges count UTF-16 code units of the searched text, the same units QString
// uses, so a range maps back to the text one to one.
//
// A pattern that does not compile behaves as one that never matches, and
// replace-all then returns the text unchanged. A match that would run away
// (ICU's time or backtracking-stack limit) also counts as no match.
//
// Threading: a Regex may be used from any thread. Each thread keeps its own
// ICU matcher per Regex, so matching takes no lock once the thread has met the
// pattern; the compiled pattern itself always comes from the shared cache
// (asked again whenever the cache has been emptied since).

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace qiro {

struct RegexMatch {
    struct Range {
        qsizetype start = -1;
        qsizetype end = -1;
    };
    // Entry 0 is the whole match; entry i is group i, {-1, -1} when it took no part.
    QVarLengthArray<Range, 10> ranges;

    int size() const { return static_cast<int>(ranges.size()); }
    bool has(int group) const { return group >= 0 && group < ranges.size() && ranges[group].start >= 0; }
    qsizetype start(int group = 0) const { return has(group) ? ranges[group].start : -1; }
    qsizetype end(int group = 0) const { return has(group) ? ranges[group].end : -1; }
    // The text of a group, or a null string when the group took no part.
    QString captured(QStringView text, int group = 0) const;
    QStringView view(QStringView text, int group = 0) const;
};

class Regex {
public:
    // Letter case ignored (the default) or matched exactly.
    enum class Case { insensitive, sensitive };

    // The pattern is compiled lazily, on first use, through RegexCache::shared().
    explicit Regex(QString pattern, Case letterCase = Case::insensitive);
    Regex(const Regex& other);
    Regex& operator=(const Regex& other);
    ~Regex() = default;

    // The pattern wrapped as "^(?:" + pattern + ")$": it must match a whole text.
    static Regex whole(const QString& pattern, Case letterCase = Case::insensitive);

    const QString& pattern() const { return m_pattern; }
    Case letterCase() const { return m_case; }
    bool isValid() const;

    std::optional<RegexMatch> firstMatch(QStringView text, qsizetype from = 0) const;
    bool hasMatch(QStringView text) const { return firstMatch(text).has_value(); }
    // Every non-overlapping match, left to right.
    QList<RegexMatch> allMatches(QStringView text) const;
    // Every match replaced by `replacement`, taken literally.
    QString replaceAll(const QString& text, QStringView replacement) const;
    // Every match replaced by a template: "$n" is group n (absent groups give
    // nothing), "\" takes the next character literally.
    QString replaceAllTemplate(const QString& text, QStringView templ) const;

private:
    struct Slot;
    Slot* slot() const;

    QString m_pattern;
    Case m_case = Case::insensitive;
    quint64 m_id;
};

}  // namespace qiro
