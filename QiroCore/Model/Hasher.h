#pragma once
// One hasher that every record feeds its fields into, in field order, so equal
// values hash alike. An optional feeds a presence mark (0 or 1) and then its value.
// Text is fed in its canonical (NFC) form because records compare text by
// canonical equivalence. Hash values live for one run of the program only.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/OptionalInstant.h"
#include "QiroCore/Model/SharedOptional.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher {
public:
    explicit Hasher(std::size_t seed = 0) : m_state(seed ^ 0x9e3779b97f4a7c15ULL) {}

    void addWord(std::uint64_t v);
    void add(bool v) { addWord(v ? 1 : 0); }
    void add(std::int64_t v) { addWord(static_cast<std::uint64_t>(v)); }
    void add(double v);  // 0 and -0 hash alike
    void add(Instant t) { add(t.secondsSince2001); }
    void add(const QUuid& id);
    void add(const QString& s);
    void add(std::string_view raw);  // raw strings of enumerations
    void add(const QStringList& list);

    template <typename T>
    void add(const std::optional<T>& v) {
        if (v) {
            addWord(1);
            addValue(*v);
        } else {
            addWord(0);
        }
    }
    // Hashes exactly like the std::optional it stands for.
    template <typename T>
    void add(const SharedOptional<T>& v) {
        if (v) {
            addWord(1);
            addValue(*v);
        } else {
            addWord(0);
        }
    }

    // Hashes exactly like std::optional<Instant>.
    void add(const OptionalInstant& v) { add(v.toOptional()); }

    // A record feeds itself through its `hashInto(Hasher&)`; other values through `add`.
    template <typename T>
    void addValue(const T& v) {
        if constexpr (requires { v.hashInto(*this); })
            v.hashInto(*this);
        else
            add(v);
    }

    template <typename T>
    void addList(const QList<T>& list) {
        addWord(static_cast<std::uint64_t>(list.size()));
        for (const T& v : list)
            addValue(v);
    }

    std::size_t finish() const;

private:
    std::uint64_t m_state;
};

// The hash of a record that feeds itself through `hashInto(Hasher&)`: what every
// record's qHash returns.
template <typename T>
std::size_t hashOf(const T& value, std::size_t seed) {
    Hasher h(seed);
    value.hashInto(h);
    return h.finish();
}

// Text equality under canonical equivalence, with a fast path for identical
// text and for text that cannot hold combining sequences.
bool sameText(const QString& a, const QString& b);
bool sameText(const std::optional<QString>& a, const std::optional<QString>& b);
bool sameText(const SharedOptional<QString>& a, const SharedOptional<QString>& b);
bool sameTexts(const QStringList& a, const QStringList& b);

}  // namespace qiro
