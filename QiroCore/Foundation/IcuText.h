#pragma once
// Moving text between QString and ICU without surprises: both are UTF-16.

#include <QString>
#include <unicode/unistr.h>

namespace qiro::icutext {

// A read-only ICU view of s's buffer (no copy): it must not outlive s.
inline icu::UnicodeString alias(const QString& s) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

// An ICU copy of s, safe to keep.
inline icu::UnicodeString copy(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

inline QString toQString(const icu::UnicodeString& u) {
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

}  // namespace qiro::icutext
