#include "QiroCore/Assistant/TalkLimits.h"

#include "QiroCore/Foundation/Text.h"

namespace qiro::TalkLimits {

bool fitsMessage(const QString& text) {
    // Bytes first: cheap, and no more characters than bytes can exist.
    if (text.toUtf8().size() > kMessageBytes)
        return false;
    if (text.size() <= kMessageCharacters)
        return true;
    return text::graphemeCount(text) <= kMessageCharacters;
}

QString cleanCommandName(const QString& name) {
    const QString lower = name.toLower();
    QString out;
    out.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isHighSurrogate() && i + 1 < lower.size()) {
            const char32_t u = QChar::surrogateToUcs4(c, lower.at(i + 1));
            if (QChar::isLetterOrNumber(u))
                out += lower.mid(i, 2);
            ++i;
        } else if (c.isLetterOrNumber() || c == u'-') {
            out += c;
        }
    }
    return out;
}

bool isReservedCommandName(const QString& cleanedName) {
    return cleanedName == QLatin1String("settings") || cleanedName == QLatin1String("commands");
}

}  // namespace qiro::TalkLimits
