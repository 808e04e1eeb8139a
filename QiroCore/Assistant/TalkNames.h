#pragma once
// The small text toolkit for names the owner says: strip courtesy words from a
// message, match a pattern against the whole message, split a spoken list of
// names, clean, normalise and singularise names, test whether a name's words
// occur in the owner's words, and pick the one stored name a spoken name means.
//
// Comparisons use the normalised form (quotes, "@", "#" and "_" gone, spaces
// collapsed, case, diacritics and widths folded with no locale) or the singular
// form. Counts are user-perceived characters.
//
// Pure functions of strings; any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qiro::TalkNames {

// The message without leading address and courtesy words ("please", "pls",
// "kiv", "hey kiv", "can you", ... repeatedly) and without trailing thanks and
// punctuation.
QString stripCourtesyWords(const QString& text);

// A whole-text match of "^" + pattern + "$" (case-insensitive): entry 0 the whole
// match, entry i group i (absent when it took no part); none when the pattern
// does not compile or does not match.
using Groups = QList<std::optional<QString>>;
std::optional<Groups> wholeMatchGroups(const QString& pattern, const QString& text);

// Trimmed, then straight and typographic quote marks, "@" and "#" taken off both
// ends, trimmed again.
QString cleanName(const QString& text);
// cleanName, "_" as space, spaces collapsed, then case, diacritics and widths folded.
QString normalizedName(const QString& text);
// The normalised name made singular: "ies" -> "y" (4+ characters), "sses",
// "xes", "zes", "ches", "shes" lose "es", a final "s" goes (4+ characters, not "ss").
QString singularName(const QString& text);
// The singular forms of the normalised text's words (runs of letters and numbers).
QStringList nameWords(const QString& text);
// The name's words occur in the text's words, in order and adjacent.
bool containsNameWords(const QString& name, const QString& text);
// The one candidate the name means: exact by normalised form, else loose by
// singular form; none when nothing matches. Throws TalkToolFailure "Several
// names match <name>; which one do you mean?" when two or more do.
std::optional<QString> matchName(const QString& name, const QStringList& candidates);
// The names of a spoken list: split at commas and " and ", quoted pieces kept
// whole, each cleaned, empty ones dropped.
QStringList splitNameList(const QString& text);

}  // namespace qiro::TalkNames
