#include "QiroCore/Model/Hasher.h"

#include "QiroCore/Foundation/Text.h"

#include <QHashFunctions>
#include <cstring>

namespace qiro {

namespace {

// Below U+0300 every character is already in NFC and none combines with a
// neighbour, so such text is its own canonical form.
bool isCanonicalByItself(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

std::uint64_t mix(std::uint64_t x) {
    // splitmix64 finaliser
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

void Hasher::addWord(std::uint64_t v) {
    m_state = mix(m_state ^ (v + 0x9e3779b97f4a7c15ULL + (m_state << 6) + (m_state >> 2)));
}

void Hasher::add(double v) {
    if (v == 0)
        v = 0;  // -0 and 0 are equal, so they must hash alike
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    addWord(bits);
}

void Hasher::add(const QUuid& id) {
    addWord(qHash(id));
}

void Hasher::add(const QString& s) {
    addWord(isCanonicalByItself(s) ? qHash(s) : qHash(text::nfc(s)));
}

void Hasher::add(std::string_view raw) {
    addWord(qHash(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size()))));
}

void Hasher::add(const QStringList& list) {
    addWord(static_cast<std::uint64_t>(list.size()));
    for (const QString& s : list)
        add(s);
}

std::size_t Hasher::finish() const {
    return static_cast<std::size_t>(mix(m_state));
}

bool sameText(const QString& a, const QString& b) {
    if (a.size() == b.size() && a == b)
        return true;
    if (isCanonicalByItself(a) && isCanonicalByItself(b))
        return false;
    return text::canonicallyEqual(a, b);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameText(*a, *b);
}

bool sameText(const SharedOptional<QString>& a, const SharedOptional<QString>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || a.sharesValueWith(b) || sameText(*a, *b);
}

bool sameTexts(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i]))
            return false;
    return true;
}

}  // namespace qiro
