#pragma once
// The one process-wide cache of compiled regular expressions. Every grammar of
// the date and quick-add parsers, and the assistant's text matching, asks it for
// their expressions, so each distinct pattern text is compiled once while it
// stays cached.
//
// Patterns use ICU syntax and are compiled case-insensitively unless the caller
// asks for exact case; no other option. The key is the exact pattern text
// (case-sensitive) together with that choice, so one text may be cached twice.
//
// Capacity: at most `kCapacity` entries; a request for a new pattern when the
// cache is full empties it first. A pattern that does not compile is never
// cached and is compiled again on its next use.
//
// Threading: every method may be called from any thread. One lock guards the
// dictionary, held across the compile; compiled patterns are immutable and are
// shared by all callers (match with your own RegexMatcher, see Regex.h).

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace qiro {

class RegexCache {
public:
    using Pattern = std::shared_ptr<const icu::RegexPattern>;

    static constexpr int kCapacity = 512;

    // The single shared instance, created on first use and never destroyed.
    static RegexCache& shared();

    // A private cache (tests); the grammars always use `shared()`.
    RegexCache() = default;
    RegexCache(const RegexCache&) = delete;
    RegexCache& operator=(const RegexCache&) = delete;

    // The compiled expression (case-insensitive unless `caseSensitive`), or null
    // when the pattern does not compile (the compile error is dropped).
    Pattern regex(const QString& pattern, bool caseSensitive = false);

    int size() const;
    bool contains(const QString& pattern, bool caseSensitive = false) const;
    // Rises each time the cache is emptied, so per-thread shortcuts (Regex.h)
    // know their remembered pattern may no longer be the cached one.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

private:
    struct Key {
        QString pattern;
        bool caseSensitive = false;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept { return qHashMulti(seed, key.pattern, key.caseSensitive); }
    };

    mutable std::mutex m_lock;
    QHash<Key, Pattern> m_cache;
    std::atomic<quint64> m_generation{0};
};

}  // namespace qiro
