#include "QiroCore/Assistant/EqualNames.h"

#include "QiroCore/Foundation/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>

namespace qiro {

namespace {

bool isAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

icu::UnicodeString withoutMarks(const icu::UnicodeString& s) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
        i += U16_LENGTH(c);
    }
    return out;
}

icu::UnicodeString folded(const QString& s) {
    icu::UnicodeString u = icutext::copy(s);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    return u;
}

// Below U+0300 no character is a combining mark, and decomposition, mark
// removal and case folding work character by character, so a text of such
// characters has the key its characters' keys make together.
constexpr char16_t kTableEnd = 0x300;

const std::array<QString, kTableEnd>& keyTable() {
    static const std::array<QString, kTableEnd> table = [] {
        std::array<QString, kTableEnd> t;
        for (char16_t c = 0; c < kTableEnd; ++c) t[c] = nameKeyReference(QString(QChar(c)));
        return t;
    }();
    return table;
}

}  // namespace

QString nameKeyReference(const QString& name) {
    if (isAscii(name)) return name.toLower();  // identical result for ASCII
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return name.toLower();
    icu::UnicodeString decomposed = nfd->normalize(icutext::alias(name), status);
    if (U_FAILURE(status)) return name.toLower();
    icu::UnicodeString key = withoutMarks(decomposed);
    key.foldCase(U_FOLD_CASE_DEFAULT);
    // Folding can bring marks of its own ("İ" folds to "i" + a combining dot).
    return icutext::toQString(withoutMarks(key));
}

QString nameKey(const QString& name) {
    if (isAscii(name)) return name.toLower();
    for (const QChar c : name)
        if (c.unicode() >= kTableEnd) return nameKeyReference(name);
    const std::array<QString, kTableEnd>& table = keyTable();
    QString key;
    key.reserve(name.size());
    for (const QChar c : name) key += table[c.unicode()];
    return key;
}

bool hasNameKey(const QString& name, const QString& key) {
    const std::array<QString, kTableEnd>& table = keyTable();
    qsizetype at = 0;
    for (const QChar c : name) {
        if (c.unicode() >= kTableEnd) return nameKey(name) == key;
        const QString& part = table[c.unicode()];
        if (QStringView(key).mid(at, part.size()) != part) return false;
        at += part.size();
    }
    return at == key.size();
}

bool equalNames(const QString& a, const QString& b) {
    if (isAscii(a) && isAscii(b)) return a.compare(b, Qt::CaseInsensitive) == 0;
    return nameKey(a) == nameKey(b);
}

bool sameNameIgnoringCase(const QString& a, const QString& b) {
    if (isAscii(a) && isAscii(b)) return a.compare(b, Qt::CaseInsensitive) == 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return folded(a) == folded(b);
    const icu::UnicodeString x = nfc->normalize(folded(a), status);
    const icu::UnicodeString y = nfc->normalize(folded(b), status);
    if (U_FAILURE(status)) return folded(a) == folded(b);
    return x == y;
}

bool containsIgnoringCase(const QString& text, const QString& part) {
    if (part.isEmpty()) return false;
    if (isAscii(text) && isAscii(part)) return text.contains(part, Qt::CaseInsensitive);
    return folded(text).indexOf(folded(part)) >= 0;
}

}  // namespace qiro
