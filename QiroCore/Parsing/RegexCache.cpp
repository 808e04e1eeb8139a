#include "QiroCore/Parsing/RegexCache.h"

#include <unicode/regex.h>

namespace qiro {

RegexCache& RegexCache::shared() {
    // Leaked on purpose: matchers on other threads may outlive static destruction.
    static RegexCache* instance = new RegexCache();
    return *instance;
}

RegexCache::Pattern RegexCache::regex(const QString& pattern, bool caseSensitive) {
    const Key key{pattern, caseSensitive};
    std::lock_guard<std::mutex> guard(m_lock);
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd()) return it.value();

    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(pattern.utf16()),
                                    static_cast<int32_t>(pattern.size()));
    Pattern compiled(
        icu::RegexPattern::compile(source, caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
    if (U_FAILURE(status)) compiled.reset();

    if (m_cache.size() >= kCapacity) {
        m_cache.clear();
        m_generation.fetch_add(1, std::memory_order_acq_rel);
    }
    if (compiled) {
        m_cache.insert(key, compiled);
    } else {
        m_cache.remove(key);
    }
    return compiled;
}

int RegexCache::size() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_cache.size());
}

bool RegexCache::contains(const QString& pattern, bool caseSensitive) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cache.contains(Key{pattern, caseSensitive});
}

}  // namespace qiro
