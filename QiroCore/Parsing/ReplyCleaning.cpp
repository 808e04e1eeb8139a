#include "QiroCore/Parsing/ReplyCleaning.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/Regex.h"

#include <unicode/uchar.h>

namespace qiro {
namespace {

// Web, mail, phone and message addresses, up to the next white space, "<" or
// ">". Every match lies inside one run of characters that are none of those
// (the pattern's own characters never are), and scanning resumes after a match at
// the end of its run; so matching each run that holds a ":" on its own finds the
// same matches as one scan of the whole text, without trying every position of
// every word. "\s" is White_Space, as in the regular expression.
QString removeAddresses(const QString& text) {
    static const Regex address(QStringLiteral(R"((?i)(?:[a-z][a-z0-9+.-]*://|mailto:|tel:|sms:)[^\s<>]+)"));
    const auto boundary = [](char16_t c) { return c == u'<' || c == u'>' || u_isUWhiteSpace(c); };
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && boundary(text[i].unicode()))
            ++i;
        const qsizetype start = i;
        bool colon = false;
        while (i < n && !boundary(text[i].unicode())) {
            colon = colon || text[i] == u':';
            ++i;
        }
        if (!colon)
            continue;
        const QString run = text.mid(start, i - start);
        const QString cleaned = address.replaceAll(run, u"");
        if (cleaned.size() == run.size())
            continue;
        out += QStringView(text).mid(copied, start - copied);
        out += cleaned;
        copied = i;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace

QString cleanMarkdownLinks(const QString& text) {
    static const Regex markdownLink(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const Regex definitionLine(QStringLiteral(R"((?im)^\s*\[[^\]]+\]:[^\n]*)"));
    static const Regex angleBrackets(QStringLiteral(R"(<[^>\n]*>)"));

    QString out = text;
    const qsizetype sources = out.indexOf(QStringLiteral("\n\nSources"));
    if (sources >= 0)
        out.truncate(sources);
    // Each pattern needs its marker in the text; without it the pass is skipped.
    if (out.contains(QStringLiteral("](")))
        out = markdownLink.replaceAllTemplate(out, u"$1");
    if (out.contains(QStringLiteral("]:")))
        out = definitionLine.replaceAll(out, u"");
    out = removeAddresses(out);
    if (out.contains(u'<'))
        out = angleBrackets.replaceAll(out, u"");
    return out.trimmed();
}

QString keepValidCitations(const QString& text, qsizetype sourceCount) {
    static const Regex citation(QStringLiteral(R"( ?\[([0-9]+)\])"));
    if (!text.contains(u'['))
        return text.trimmed();
    const QList<RegexMatch> matches = citation.allMatches(text);
    if (matches.isEmpty())
        return text.trimmed();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const RegexMatch& match : matches) {
        out += QStringView(text).mid(from, match.start() - from);
        const std::optional<long long> n = checked::readDecimal(match.view(text, 1));
        if (n && sourceCount >= 1 && *n >= 1 && *n <= sourceCount)
            out += match.view(text);
        from = match.end();
    }
    out += QStringView(text).mid(from);
    return out.trimmed();
}

}  // namespace qiro
