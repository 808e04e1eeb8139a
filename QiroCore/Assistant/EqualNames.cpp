#include "QiroCore/Assistant/EqualNames.h"

#include "QiroCore/Foundation/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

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

}  // namespace

QString nameKey(const QString& name) {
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

bool equalNames(const QString& a, const QString& b) {
    if (isAscii(a) && isAscii(b)) return a.compare(b, Qt::CaseInsensitive) == 0;
    return nameKey(a) == nameKey(b);
}

bool containsIgnoringCase(const QString& text, const QString& part) {
    if (part.isEmpty()) return false;
    if (isAscii(text) && isAscii(part)) return text.contains(part, Qt::CaseInsensitive);
    return folded(text).indexOf(folded(part)) >= 0;
}

}  // namespace qiro
