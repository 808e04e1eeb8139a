#include "QiroCore/Assistant/MarkdownLinks.h"

#include <QRegularExpression>

namespace qiro {

QString cleanMarkdownLinks(const QString& text) {
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression reference(QStringLiteral(R"(^\s*\[[^\]]+\]:[^\n]*)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::MultilineOption);
    static const QRegularExpression address(QStringLiteral(R"((?:[a-z][a-z0-9+.-]*://|mailto:|tel:|sms:)[^\s<>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression angled(QStringLiteral(R"(<[^>\n]*>)"));

    QString result = text;
    const qsizetype sources = result.indexOf(QLatin1String("\n\nSources"));
    if (sources >= 0)
        result.truncate(sources);
    result.replace(link, QStringLiteral("\\1"));
    result.remove(reference);
    result.remove(address);
    result.remove(angled);
    return result.trimmed();
}

QString handoffTextWithSources(const QString& text, const OpenRouterSources& sources) {
    QString result = cleanMarkdownLinks(text);
    if (sources.isEmpty())
        return result;
    result += QLatin1String("\n\nSources\n");
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (i > 0)
            result += QLatin1Char('\n');
        QString title = sources[i].title;
        title.replace(QLatin1Char('['), QLatin1String("\\[")).replace(QLatin1Char(']'), QLatin1String("\\]"));
        result += QString::number(i + 1) + QLatin1String(". [") + title + QLatin1String("](") +
                  sources[i].url.toString(QUrl::FullyEncoded) + QLatin1Char(')');
    }
    return result;
}

}  // namespace qiro
