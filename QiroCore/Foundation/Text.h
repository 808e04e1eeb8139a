#pragma once
// Text helpers over ICU: folding for search and matching, graphemes, byte cuts,
// canonical equivalence, localized ordering and list formatting.
// All functions are thread-safe.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace qiro::text {

// UTF-8 stored text as it was written. Unlike QString::fromUtf8, a leading
// U+FEFF is kept: in stored text it is a character of the text, not a marker.
QString fromUtf8(const char* data, qsizetype size);
inline QString fromUtf8(std::string_view utf8) {
    return fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The UTF-8 form of text to be stored. A lone surrogate (half of a pair,
// which UTF-8 cannot carry) becomes U+FFFD REPLACEMENT CHARACTER, so it reads
// back as the mark of a character that was lost, never as a "?" the owner did
// not type (Qt's own encoder writes "?").
QByteArray toUtf8(const QString& s);
inline std::string toUtf8String(const QString& s) {
    const QByteArray utf8 = toUtf8(s);
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// NFKD, drop non-spacing marks, case fold: "Ｃafé" -> "cafe". For search and word matching.
QString fold(const QString& s);

// User-perceived characters (extended grapheme clusters).
int graphemeCount(const QString& s);
// The first `count` graphemes of s (all of s when it is shorter).
QString graphemePrefix(const QString& s, int count);

// How much of a text the views lay out and draw. A title is stored whole,
// however long; rows, the detail pane and notices show its first this many
// characters, so a pasted or imported megabyte never holds the window.
inline constexpr int kShownTextLimit = 2000;
// How much of a title a sentence quotes ("Delete “…”?").
inline constexpr int kQuotedTitle = 120;
// The first `limit` graphemes of s followed by "…" when s is longer, else s
// itself. Costs in proportion to `limit`, not to the length of s.
QString shownPart(const QString& s, int limit = kShownTextLimit);
// Whether s is longer than `limit` graphemes (cheap for short texts).
bool longerThan(const QString& s, int limit = kShownTextLimit);

// The longest prefix of s whose UTF-8 form fits in maxBytes, never splitting a code point.
QByteArray utf8Prefix(const QString& s, int maxBytes);
// The longest suffix of s whose UTF-8 form fits in maxBytes, never splitting a code point.
QByteArray utf8Tail(const QString& s, int maxBytes);
// The same two cuts of text that is already UTF-8 (lead bytes decide the boundaries).
QByteArray utf8Prefix(const QByteArray& utf8, qsizetype maxBytes);
QByteArray utf8Tail(const QByteArray& utf8, qsizetype maxBytes);

// Equal under Unicode canonical equivalence (compared in NFC).
bool canonicallyEqual(const QString& a, const QString& b);
QString nfc(const QString& s);

// Localized, case-insensitive comparison with numeric ordering ("Item 2" < "Item 10"),
// like a Finder sort. Returns <0, 0, >0. Uses the collation locale below.
int localizedCompare(const QString& a, const QString& b);
inline bool localizedLess(const QString& a, const QString& b) { return localizedCompare(a, b) < 0; }
// Equal under the collation locale's rules with letter case ignored and
// everything else counted (accents, digits as written): "Straße" and "STRASSE"
// in German, "Call Dad" and "call dad"; "Café" and "Cafe" differ, so do
// "Item 01" and "Item 1".
bool localizedEqualIgnoringCase(const QString& a, const QString& b);

// The locale used by localizedCompare and formatList (default: the system's; tests pin "en_US").
void setCollationLocale(const QString& localeName);
QString collationLocale();

// "a", "a and b", "a, b, and c" in the collation locale's style.
QString formatList(const QStringList& items);

}  // namespace qiro::text
