#pragma once
// User-perceived characters (extended grapheme clusters) of typed words, and
// the character tests the quick-add parser makes on them.
//
// The parser counts and classifies characters, not UTF-16 code units: "@👍" is
// two characters and "#" with a combining accent is one. A character is
// classified by its first code point (a digit followed by a combining mark is
// still numeric), and ranges stay in UTF-16 offsets so they map 1:1 onto QString.
//
// Segmentation follows the extended grapheme cluster rules of UAX #29 as ICU 72
// knows them (CR LF, controls, Hangul syllables, Extend/ZWJ/SpacingMark,
// Prepend, emoji ZWJ sequences, regional-indicator pairs). Text below U+0300
// takes a fast path: every code unit is its own character there.
//
// All functions are pure and thread-safe.

#include <QString>
#include <QStringView>

namespace qiro::graphemes {

// The UTF-16 offset just past the character that starts at `from`
// (the size of `s` when `from` is at or past its end).
qsizetype nextBoundary(QStringView s, qsizetype from);

// The number of characters of `s`.
qsizetype count(QStringView s);
// Whether `s` has at least `n` characters; stops counting early.
bool hasAtLeast(QStringView s, qsizetype n);

// The first code point of the character at `from` (0 past the end).
char32_t scalarAt(QStringView s, qsizetype from);

// `s` begins with the one-unit character `c` standing alone ("#", not the keycap "#️⃣").
bool beginsWith(QStringView s, char16_t c);

// Unicode White_Space, Alphabetic and any numeric type, by code point.
bool isWhitespace(char32_t c);
bool isLetter(char32_t c);
bool isNumeric(char32_t c);

// The end offset of the leading run of characters whose first code point is a
// letter (resp. numeric); 0 when `s` does not begin with one.
qsizetype leadingLetters(QStringView s);
qsizetype leadingNumerics(QStringView s);

// Every character of `s` is numeric (false for the empty text).
bool allNumeric(QStringView s);

}  // namespace qiro::graphemes
