#include "QiroCore/Parsing/Regex.h"

#include "QiroCore/Parsing/RegexCache.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <atomic>
#include <memory>
#include <unordered_map>

namespace qiro {

namespace {

// Roughly tens of milliseconds of matching; the grammars' patterns need far
// less on any input, so hitting it means a pathological text: no match.
constexpr int32_t kMatchTimeLimit = 20;

// Per-thread slots are dropped wholesale past this many, which only costs a
// fresh matcher for the patterns used afterwards.
constexpr size_t kMaxSlotsPerThread = 1024;

std::atomic<quint64> g_nextId{1};

// Wraps a UTF-16 buffer as UText without copying; closes it on scope exit.
class TextView {
public:
    explicit TextView(QStringView text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUChars(&m_text, reinterpret_cast<const UChar*>(text.utf16()),
                         static_cast<int64_t>(text.size()), &status);
        m_ok = U_SUCCESS(status);
    }
    ~TextView() { utext_close(&m_text); }
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;
    UText* get() { return m_ok ? &m_text : nullptr; }

private:
    UText m_text = UTEXT_INITIALIZER;
    bool m_ok = false;
};

RegexMatch readMatch(icu::RegexMatcher& matcher) {
    RegexMatch match;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groups = matcher.groupCount();
    match.ranges.resize(groups + 1);
    for (int32_t g = 0; g <= groups; ++g) {
        const int64_t start = matcher.start64(g, status);
        const int64_t end = matcher.end64(g, status);
        if (U_FAILURE(status) || start < 0 || end < start) {
            status = U_ZERO_ERROR;
            continue;
        }
        match.ranges[g] = {static_cast<qsizetype>(start), static_cast<qsizetype>(end)};
    }
    return match;
}

}  // namespace

struct Regex::Slot {
    quint64 generation = 0;
    RegexCache::Pattern pattern;  // declared first: the matcher must die before it
    std::unique_ptr<icu::RegexMatcher> matcher;
};

QString RegexMatch::captured(QStringView text, int group) const {
    if (!has(group)) return {};
    const QStringView v = view(text, group);
    return v.isNull() ? QString() : (v.isEmpty() ? QString(QLatin1String("")) : v.toString());
}

QStringView RegexMatch::view(QStringView text, int group) const {
    if (!has(group)) return {};
    const Range r = ranges[group];
    if (r.end > text.size()) return {};
    return text.mid(r.start, r.end - r.start);
}

Regex::Regex(QString pattern, Case letterCase)
    : m_pattern(std::move(pattern)), m_case(letterCase), m_id(g_nextId.fetch_add(1)) {}

Regex::Regex(const Regex& other) : m_pattern(other.m_pattern), m_case(other.m_case), m_id(g_nextId.fetch_add(1)) {}

Regex& Regex::operator=(const Regex& other) {
    if (this != &other) {
        m_pattern = other.m_pattern;
        m_case = other.m_case;
        m_id = g_nextId.fetch_add(1);
    }
    return *this;
}

Regex Regex::whole(const QString& pattern, Case letterCase) {
    return Regex(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"), letterCase);
}

Regex::Slot* Regex::slot() const {
    thread_local std::unordered_map<quint64, Slot> slots;
    RegexCache& cache = RegexCache::shared();
    const quint64 generation = cache.generation();

    auto it = slots.find(m_id);
    // A pattern that failed to compile is asked for again every time, as the
    // cache never keeps it.
    if (it != slots.end() && it->second.generation == generation && it->second.matcher) {
        return &it->second;
    }
    if (it == slots.end()) {
        if (slots.size() >= kMaxSlotsPerThread) slots.clear();
        it = slots.emplace(m_id, Slot{}).first;
    }
    Slot& s = it->second;
    RegexCache::Pattern pattern = cache.regex(m_pattern, m_case == Case::sensitive);
    if (pattern != s.pattern || !s.matcher) {
        s.matcher.reset();
        s.pattern = std::move(pattern);
        if (s.pattern) {
            UErrorCode status = U_ZERO_ERROR;
            s.matcher.reset(s.pattern->matcher(status));
            if (U_FAILURE(status)) {
                s.matcher.reset();
            } else {
                s.matcher->setTimeLimit(kMatchTimeLimit, status);
            }
        }
    }
    // Remember the generation seen before the lookup: a clear that raced with
    // it makes the next call look again, never the other way round.
    s.generation = generation;
    return s.matcher ? &s : nullptr;
}

bool Regex::isValid() const { return slot() != nullptr; }

std::optional<RegexMatch> Regex::firstMatch(QStringView text, qsizetype from) const {
    Slot* s = slot();
    if (!s || from < 0 || from > text.size()) return std::nullopt;
    TextView view(text);
    if (!view.get()) return std::nullopt;
    icu::RegexMatcher& m = *s->matcher;
    UErrorCode status = U_ZERO_ERROR;
    m.reset(view.get());
    const bool found = from == 0 ? m.find(status) : m.find(from, status);
    if (U_FAILURE(status) || !found) return std::nullopt;
    return readMatch(m);
}

QList<RegexMatch> Regex::allMatches(QStringView text) const {
    QList<RegexMatch> out;
    Slot* s = slot();
    if (!s) return out;
    TextView view(text);
    if (!view.get()) return out;
    icu::RegexMatcher& m = *s->matcher;
    UErrorCode status = U_ZERO_ERROR;
    m.reset(view.get());
    while (m.find(status) && U_SUCCESS(status)) out.append(readMatch(m));
    if (U_FAILURE(status)) out.clear();  // a runaway match: treat the text as unmatched
    return out;
}

namespace {

template <typename Emit>
QString replaceEach(const QList<RegexMatch>& matches, const QString& text, Emit emit) {
    if (matches.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (const RegexMatch& m : matches) {
        out.append(QStringView(text).mid(last, m.start() - last));
        emit(out, m);
        last = m.end();
    }
    out.append(QStringView(text).mid(last));
    return out;
}

}  // namespace

QString Regex::replaceAll(const QString& text, QStringView replacement) const {
    if (!hasMatch(text)) return text;  // the common case, without building a match list
    return replaceEach(allMatches(text), text,
                       [&](QString& out, const RegexMatch&) { out.append(replacement); });
}

QString Regex::replaceAllTemplate(const QString& text, QStringView templ) const {
    if (!hasMatch(text)) return text;
    return replaceEach(allMatches(text), text, [&](QString& out, const RegexMatch& m) {
        for (qsizetype i = 0; i < templ.size(); ++i) {
            const QChar c = templ[i];
            if (c == u'\\' && i + 1 < templ.size()) {
                out.append(templ[++i]);
            } else if (c == u'$' && i + 1 < templ.size() && templ[i + 1].isDigit() && templ[i + 1].unicode() < 128) {
                const int group = templ[++i].unicode() - '0';
                out.append(m.view(text, group));
            } else {
                out.append(c);
            }
        }
    });
}

}  // namespace qiro
