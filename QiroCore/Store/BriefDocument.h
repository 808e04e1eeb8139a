#pragma once
// A project's brief: a short Markdown text about the project and how its work
// is done, stored as the project's optional `brief`. This is the pure text logic
// around it: reading a brief into a lead, titled sections and named templates;
// a one-line summary; line markers; applying the assistant's proposed edit;
// filing a bullet under a section and taking it out again; finding templates
// and their mentions; cutting a text to a byte budget.
//
// Grammar: lines end at line feeds. "## " in the first column starts a
// section; inside a section titled "Templates" (any case), "### " starts a
// template. Everything else is body text.
//
// Characters are user-perceived characters (grapheme clusters) unless UTF-8
// bytes are named; ranges are UTF-16 positions in the given text, end
// exclusive. Pure functions of values: any thread may call them; nothing throws.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace qiro {

struct BriefPart {
    QString title;  // the heading without its number signs
    QString body;   // the lines under the heading, trimmed
    friend bool operator==(const BriefPart&, const BriefPart&) = default;
};

struct BriefDocument {
    QString lead;                 // text before the first section, trimmed
    QList<BriefPart> parts;       // sections in text order, templates sections left out
    QList<BriefPart> templates;   // the templates of templates sections, in text order

    static BriefDocument parse(const QString& text);
    friend bool operator==(const BriefDocument&, const BriefDocument&) = default;
};

// The assistant's proposed edit of a brief.
struct BriefEdit {
    QString why;      // one-line reason shown to the owner
    QString old;      // exact text to replace; empty when nothing is replaced
    QString add;      // the replacement, or the text to add when `old` is empty
    QString section;  // with `old` empty: the section to add to; empty: the end of the brief

    bool hasChange() const { return !old.isEmpty() || !add.isEmpty(); }
    friend bool operator==(const BriefEdit&, const BriefEdit&) = default;
};

struct BriefRange {
    qsizetype start = 0;
    qsizetype end = 0;  // exclusive
    friend bool operator==(const BriefRange&, const BriefRange&) = default;
};

namespace Brief {

inline const QString howToWorkHeading = QStringLiteral("How to work");
inline const QString goodHeading = QStringLiteral("What good looks like");
inline const QString learnedHeading = QStringLiteral("What Kiv learned");
constexpr int characterLimit = 8000;  // most characters a brief may hold
constexpr int aboutLimit = 500;       // most characters About me may hold when a learned line is added

enum class MarkerKind { heading, bullet };
struct LineMarker {
    int length;  // characters to drop from the front
    MarkerKind kind;
    friend bool operator==(const LineMarker&, const LineMarker&) = default;
};

// The first non-empty line of the lead, then of each part's body and title, with
// its marker dropped; "" when none gives text.
QString summaryLine(const QString& lead, const QList<BriefPart>& parts);
// "# " to "###### " (heading), or spaces then "- " / "* " (bullet); none otherwise.
std::optional<LineMarker> lineMarker(const QString& line);
// The line trimmed of spaces and tabs, without its marker.
QString plainLine(const QString& line);
// The line without leading "#"s, trimmed of spaces and tabs.
QString headingTitle(const QString& line);
// The brief with the edit applied; none when `old` is not found or the result
// would exceed `characterLimit`.
std::optional<QString> apply(const BriefEdit& edit, const QString& brief);
// Adds `line` after the last non-blank line of the section titled `section`
// (any case), or appends that section with the line.
QString insertLine(const QString& line, const QString& section, const QString& brief);
// insertLine of "- " + line.
QString addBullet(const QString& line, const QString& section, const QString& brief);
// Removes the first line "- " + line, and its section heading when the section
// is left without content; the result trimmed. Unchanged when there is no such line.
QString removeBullet(const QString& line, const QString& brief);
// The range of the "### " heading line of the named template (any case) inside a
// templates section.
std::optional<BriefRange> templateRange(const QString& name, const QString& text);
// Where the names occur in the text as whole words (any case), longest names
// first, no overlaps; ordered by position.
QList<std::pair<QString, BriefRange>> mentions(const QStringList& names, const QString& text);
// The longest prefix of whole characters whose UTF-8 form fits in `utf8Limit` bytes.
QString clip(const QString& text, int utf8Limit);

}  // namespace Brief

}  // namespace qiro
