#include "QiroCore/Assistant/HandoffText.h"

#include "QiroCore/Parsing/ReplyCleaning.h"

namespace qiro {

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
