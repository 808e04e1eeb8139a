#pragma once
// Small text helpers shared by the date grammar files (not part of the parser's API).

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace qiro {

// Spaces and tabs (not line breaks) off both ends.
QString trimmedSpacesAndTabs(const QString& s);

// False while tests have turned the grammar shortcuts off.
bool shortcutsEnabled();

// Only ASCII characters and no capital letter. For such a text an ICU
// case-insensitive match of an ASCII word is a plain substring test, which is
// what lets the grammars skip patterns that cannot match. Always false while
// the shortcuts are off.
bool isPlainAscii(QStringView s);

// Whether collapsing white space could change a plain ASCII text: a control
// character or two spaces in a row.
inline bool mayHaveLooseSpace(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 || (c == u' ' && i + 1 < s.size() && s[i + 1] == u' ')) return true;
    }
    return false;
}

// Whether `word` occurs in `text`, code unit by code unit. The texts are
// short phrases, where this plain loop beats a general substring search.
inline bool containsText(QStringView text, QStringView word) {
    const qsizetype n = word.size();
    if (n == 0) return true;
    const char16_t first = word[0].unicode();
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        if (text[i].unicode() != first) continue;
        qsizetype k = 1;
        while (k < n && text[i + k] == word[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

// A pattern match is worth trying: the text is not plain ASCII, or it holds the word.
inline bool mayMatch(bool plainAscii, QStringView text, QStringView word) {
    return !plainAscii || containsText(text, word);
}

// The same for a pattern that needs one of several words.
inline bool mayMatchAny(bool plainAscii, QStringView text, std::initializer_list<QStringView> words) {
    if (!plainAscii) return true;
    for (QStringView w : words) {
        if (containsText(text, w)) return true;
    }
    return false;
}

// Every weekday word starts with one of these, every month word with one of the next.
inline bool mayHaveWeekday(bool plainAscii, QStringView text) {
    return mayMatchAny(plainAscii, text, {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"});
}
inline bool mayHaveMonth(bool plainAscii, QStringView text) {
    return mayMatchAny(plainAscii, text,
                       {u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"});
}

}  // namespace qiro
