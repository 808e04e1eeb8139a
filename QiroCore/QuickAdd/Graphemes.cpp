#include "QiroCore/QuickAdd/Graphemes.h"

#include <unicode/uchar.h>

namespace qiro::graphemes {

namespace {

// Below this code point no character joins its neighbour (the combining marks
// start at U+0300), except CR LF, which is handled on its own.
constexpr char16_t kFastLimit = 0x300;

char32_t decodeAt(QStringView s, qsizetype i, qsizetype& next) {
    const char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        next = i + 2;
        return QChar::surrogateToUcs4(u, s[i + 1].unicode());
    }
    next = i + 1;
    return u;
}

int breakClass(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

bool isPictographic(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool isControlLike(int g) {
    return g == U_GCB_CONTROL || g == U_GCB_CR || g == U_GCB_LF;
}

// Whether `next` continues the character whose last code point has class `prev`.
bool joins(int prev, int next, char32_t nextScalar, bool pictographicRun, int regionalCount) {
    if (prev == U_GCB_CR && next == U_GCB_LF) return true;                                    // GB3
    if (isControlLike(prev) || isControlLike(next)) return false;                             // GB4, GB5
    if (prev == U_GCB_L && (next == U_GCB_L || next == U_GCB_V || next == U_GCB_LV || next == U_GCB_LVT))
        return true;                                                                          // GB6
    if ((prev == U_GCB_LV || prev == U_GCB_V) && (next == U_GCB_V || next == U_GCB_T)) return true;  // GB7
    if ((prev == U_GCB_LVT || prev == U_GCB_T) && next == U_GCB_T) return true;               // GB8
    if (next == U_GCB_EXTEND || next == U_GCB_ZWJ) return true;                               // GB9
    if (next == U_GCB_SPACING_MARK) return true;                                              // GB9a
    if (prev == U_GCB_PREPEND) return true;                                                   // GB9b
    if (prev == U_GCB_ZWJ && pictographicRun && isPictographic(nextScalar)) return true;      // GB11
    if (prev == U_GCB_REGIONAL_INDICATOR && next == U_GCB_REGIONAL_INDICATOR)
        return regionalCount % 2 == 1;                                                        // GB12, GB13
    return false;                                                                             // GB999
}

template <typename Pred>
qsizetype leadingRun(QStringView s, Pred pred) {
    qsizetype i = 0;
    while (i < s.size() && pred(scalarAt(s, i)))
        i = nextBoundary(s, i);
    return i;
}

}  // namespace

qsizetype nextBoundary(QStringView s, qsizetype from) {
    const qsizetype n = s.size();
    if (from >= n) return n;
    qsizetype j = 0;
    const char32_t first = decodeAt(s, from, j);
    if (first < kFastLimit && (j >= n || s[j].unicode() < kFastLimit) && !(first == u'\r' && j < n && s[j] == u'\n'))
        return j;

    int prev = breakClass(first);
    bool pictographicRun = isPictographic(first);  // ExtPict Extend* (ZWJ)? so far
    int regionalCount = prev == U_GCB_REGIONAL_INDICATOR ? 1 : 0;
    while (j < n) {
        qsizetype after = 0;
        const char32_t c = decodeAt(s, j, after);
        const int g = breakClass(c);
        if (!joins(prev, g, c, pictographicRun, regionalCount)) break;
        if (isPictographic(c))
            pictographicRun = true;
        else if (g != U_GCB_EXTEND && g != U_GCB_ZWJ)
            pictographicRun = false;
        regionalCount = g == U_GCB_REGIONAL_INDICATOR ? regionalCount + 1 : 0;
        prev = g;
        j = after;
    }
    return j;
}

qsizetype count(QStringView s) {
    qsizetype k = 0;
    for (qsizetype i = 0; i < s.size(); i = nextBoundary(s, i))
        ++k;
    return k;
}

bool hasAtLeast(QStringView s, qsizetype n) {
    qsizetype k = 0;
    for (qsizetype i = 0; i < s.size() && k < n; i = nextBoundary(s, i))
        ++k;
    return k >= n;
}

char32_t scalarAt(QStringView s, qsizetype from) {
    if (from < 0 || from >= s.size()) return 0;
    qsizetype next = 0;
    return decodeAt(s, from, next);
}

bool beginsWith(QStringView s, char16_t c) {
    return !s.isEmpty() && s[0] == QChar(c) && nextBoundary(s, 0) == 1;
}

bool isWhitespace(char32_t c) {
    if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return u_isUAlphabetic(static_cast<UChar32>(c));
}

bool isNumeric(char32_t c) {
    if (c < 0x80) return c >= u'0' && c <= u'9';
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

qsizetype leadingLetters(QStringView s) {
    return leadingRun(s, isLetter);
}

qsizetype leadingNumerics(QStringView s) {
    return leadingRun(s, isNumeric);
}

bool allNumeric(QStringView s) {
    return !s.isEmpty() && leadingNumerics(s) == s.size();
}

}  // namespace qiro::graphemes
