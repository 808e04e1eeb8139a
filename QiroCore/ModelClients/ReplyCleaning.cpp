#include "QiroCore/ModelClients/ReplyCleaning.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/Regex.h"

namespace qiro {

QString cleanMarkdownLinks(const QString& text) {
    static const Regex markdownLink(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const Regex definitionLine(QStringLiteral(R"((?im)^\s*\[[^\]]+\]:[^\n]*)"));
    static const Regex address(QStringLiteral(R"((?i)(?:[a-z][a-z0-9+.-]*://|mailto:|tel:|sms:)[^\s<>]+)"));
    static const Regex angleBrackets(QStringLiteral(R"(<[^>\n]*>)"));

    QString out = text;
    const qsizetype sources = out.indexOf(QStringLiteral("\n\nSources"));
    if (sources >= 0)
        out.truncate(sources);
    out = markdownLink.replaceAllTemplate(out, u"$1");
    out = definitionLine.replaceAll(out, u"");
    out = address.replaceAll(out, u"");
    out = angleBrackets.replaceAll(out, u"");
    return out.trimmed();
}

QString keepValidCitations(const QString& text, qsizetype sourceCount) {
    static const Regex citation(QStringLiteral(R"( ?\[([0-9]+)\])"));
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
