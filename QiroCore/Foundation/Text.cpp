#include "QiroCore/Foundation/Text.h"

#include "QiroCore/Foundation/IcuText.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <atomic>
#include <memory>

namespace qiro::text {

QByteArray toUtf8(const QString& s) {
    const char16_t* chars = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype size = s.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c <= 0xDBFF && i + 1 < size && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            ++i;  // a whole pair
            continue;
        }
        // A lone half from here on: mend a copy, pair by pair.
        QString mended = s;
        QChar* out = mended.data();
        for (qsizetype k = i; k < size; ++k) {
            const char16_t d = chars[k];
            if (d < 0xD800 || d > 0xDFFF)
                continue;
            if (d <= 0xDBFF && k + 1 < size && chars[k + 1] >= 0xDC00 && chars[k + 1] <= 0xDFFF) {
                ++k;
                continue;
            }
            out[k] = QChar(QChar::ReplacementCharacter);
        }
        return mended.toUtf8();
    }
    return s.toUtf8();
}

namespace {

using icutext::alias;
using icutext::toQString;

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

QMutex g_localeMutex;
QString g_localeName;              // empty: the system's
std::atomic<int> g_localeGeneration{0};

icu::Locale currentLocale() {
    QMutexLocker lock(&g_localeMutex);
    return g_localeName.isEmpty() ? icu::Locale::getDefault() : icu::Locale(g_localeName.toUtf8().constData());
}

// ICU collators are not safe to share between threads; each thread keeps its own
// and rebuilds it when the locale changes.
icu::Collator* threadCollator() {
    thread_local std::unique_ptr<icu::Collator> collator;
    thread_local int generation = -1;
    const int now = g_localeGeneration.load();
    if (!collator || generation != now) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(currentLocale(), status));
        if (U_FAILURE(status) || !collator) {
            status = U_ZERO_ERROR;
            collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (collator) {
            status = U_ZERO_ERROR;
            collator->setStrength(icu::Collator::SECONDARY);  // case-insensitive, accents count
            collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
        generation = now;
    }
    return collator.get();
}

// The same collator without numeric ordering, for equality of names. The C
// locale's collation (ICU's "en_US_POSIX") orders capitals apart from small
// letters at the first level; there the root collation stands in.
icu::Collator* threadNameCollator() {
    thread_local std::unique_ptr<icu::Collator> collator;
    thread_local int generation = -1;
    const int now = g_localeGeneration.load();
    if (!collator || generation != now) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = currentLocale();
        if (qstricmp(locale.getVariant(), "POSIX") == 0 || qstricmp(locale.getLanguage(), "c") == 0)
            locale = icu::Locale::getRoot();
        collator.reset(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status) || !collator) {
            status = U_ZERO_ERROR;
            collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (collator)
            collator->setStrength(icu::Collator::SECONDARY);
        generation = now;
    }
    return collator.get();
}

}  // namespace

QString fromUtf8(const char* data, qsizetype size) {
    if (size < 3 || data[0] != '\xEF' || data[1] != '\xBB' || data[2] != '\xBF') return QString::fromUtf8(data, size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

QString fold(const QString& s) {
    if (isAscii(s)) return s.toLower();  // the common case, identical result
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status)) return s.toLower();
    icu::UnicodeString decomposed = nfkd->normalize(alias(s), status);
    if (U_FAILURE(status)) return s.toLower();
    icu::UnicodeString out;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
        i += U16_LENGTH(c);
    }
    out.foldCase();
    return toQString(out);
}

namespace {

template <typename F>
void forEachGraphemeBoundary(const QString& s, F&& f) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const icu::UnicodeString text = alias(s);
    it->setText(text);
    int32_t pos = it->first();
    while ((pos = it->next()) != icu::BreakIterator::DONE)
        if (!f(pos)) break;
    it->setText(icu::UnicodeString());  // drop the alias before `text` dies
}

}  // namespace

int graphemeCount(const QString& s) {
    if (s.isEmpty()) return 0;
    int count = 0;
    forEachGraphemeBoundary(s, [&](int32_t) { ++count; return true; });
    return count;
}

QString graphemePrefix(const QString& s, int count) {
    if (count <= 0) return {};
    int seen = 0;
    int32_t end = static_cast<int32_t>(s.size());
    forEachGraphemeBoundary(s, [&](int32_t pos) {
        if (++seen == count) {
            end = pos;
            return false;
        }
        return true;
    });
    return s.left(end);
}

namespace {

// A head of s long enough to hold `limit` graphemes in all but pathological
// texts (a grapheme of more than eight code units is rare), cut between code
// points; the grapheme count then runs over it only.
QString headFor(const QString& s, int limit) {
    const qsizetype units = qsizetype(limit) * 8;
    if (s.size() <= units) return s;
    qsizetype end = units;
    if (s.at(end - 1).isHighSurrogate()) --end;
    return s.left(end);
}

}  // namespace

bool longerThan(const QString& s, int limit) {
    if (s.size() <= limit) return false;  // never more graphemes than code units
    const QString head = headFor(s, limit);
    return head.size() < s.size() || graphemeCount(head) > limit;
}

QString shownPart(const QString& s, int limit) {
    if (!longerThan(s, limit)) return s;
    return graphemePrefix(headFor(s, limit), limit) + QChar(0x2026);
}

QByteArray utf8Prefix(const QString& s, int maxBytes) {
    return utf8Prefix(s.toUtf8(), static_cast<qsizetype>(maxBytes));
}

QByteArray utf8Tail(const QString& s, int maxBytes) {
    return utf8Tail(s.toUtf8(), static_cast<qsizetype>(maxBytes));
}

QByteArray utf8Prefix(const QByteArray& utf8, qsizetype maxBytes) {
    if (maxBytes <= 0) return {};
    if (utf8.size() <= maxBytes) return utf8;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of a code point.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return utf8.left(cut);
}

QByteArray utf8Tail(const QByteArray& utf8, qsizetype maxBytes) {
    if (maxBytes <= 0) return {};
    if (utf8.size() <= maxBytes) return utf8;
    qsizetype start = utf8.size() - maxBytes;
    // Step forward over continuation bytes to the next code point's start.
    while (start < utf8.size() && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) ++start;
    return utf8.mid(start);
}

QString nfc(const QString& s) {
    if (isAscii(s)) return s;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return s;
    if (n->isNormalized(alias(s), status) && U_SUCCESS(status)) return s;
    status = U_ZERO_ERROR;
    icu::UnicodeString out = n->normalize(alias(s), status);
    return U_FAILURE(status) ? s : toQString(out);
}

bool canonicallyEqual(const QString& a, const QString& b) {
    if (a == b) return true;
    if (isAscii(a) && isAscii(b)) return false;
    return nfc(a) == nfc(b);
}

int localizedCompare(const QString& a, const QString& b) {
    icu::Collator* c = threadCollator();
    if (!c) return QString::compare(a, b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = c->compare(alias(a), alias(b), status);
    if (U_FAILURE(status)) return QString::compare(a, b, Qt::CaseInsensitive);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

bool localizedEqualIgnoringCase(const QString& a, const QString& b) {
    if (a == b) return true;
    icu::Collator* c = threadNameCollator();
    if (!c) return a.compare(b, Qt::CaseInsensitive) == 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = c->compare(alias(a), alias(b), status);
    if (U_FAILURE(status)) return a.compare(b, Qt::CaseInsensitive) == 0;
    return r == UCOL_EQUAL;
}

void setCollationLocale(const QString& localeName) {
    {
        QMutexLocker lock(&g_localeMutex);
        g_localeName = localeName;
    }
    g_localeGeneration.fetch_add(1);
}

QString collationLocale() {
    return QString::fromUtf8(currentLocale().getName());
}

QString formatList(const QStringList& items) {
    // Making a list formatter costs far more than using one: each thread keeps its own per locale.
    thread_local std::unique_ptr<icu::ListFormatter> kept;
    thread_local int generation = -1;
    const int now = g_localeGeneration.load();
    UErrorCode status = U_ZERO_ERROR;
    if (!kept || generation != now) {
        kept.reset(icu::ListFormatter::createInstance(currentLocale(), status));
        generation = now;
    }
    icu::ListFormatter* f = kept.get();
    if (U_FAILURE(status) || !f) return items.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> parts;
    parts.reserve(static_cast<std::size_t>(items.size()));
    for (const QString& s : items) parts.push_back(icutext::copy(s));
    icu::UnicodeString out;
    f->format(parts.data(), static_cast<int32_t>(parts.size()), out, status);
    return U_FAILURE(status) ? items.join(QStringLiteral(", ")) : toQString(out);
}

}  // namespace qiro::text
