#include "QiroCore/Assistant/TalkFieldText.h"

#include "QiroCore/Parsing/Regex.h"

namespace qiro::TalkFieldText {

Normalized normalizeFieldText(const QString& text) {
    static const Regex isoDay(QStringLiteral("\\b(\\d{4})-0?(\\d{1,2})-0?(\\d{1,2})\\b"), Regex::Case::sensitive);
    // Only the word ignores case: a case-blind letter class costs milliseconds to build on first use.
    static const Regex token(
        QStringLiteral("(?<![\\p{L}\\p{N}])(?i:p|priority\\s*)([1-4])(?![\\p{L}\\p{N}])"), Regex::Case::sensitive);
    static const Regex edgeComma(QStringLiteral("\\s*,\\s*$|^\\s*,\\s*"), Regex::Case::sensitive);
    static const Regex spaces(QStringLiteral("\\s+"), Regex::Case::sensitive);

    const QString dated = isoDay.replaceAllTemplate(text, u"$2/$3/$1");
    const std::optional<RegexMatch> first = token.firstMatch(dated);
    if (!first)
        return {dated, std::nullopt};
    const std::optional<Priority> priority = priorityFromRaw(dated[first->start(1)].unicode() - u'0');
    QString cleaned = token.replaceAll(dated, u" ");
    cleaned = edgeComma.replaceAll(cleaned, u"");
    cleaned = spaces.replaceAll(cleaned, u" ");
    return {cleaned.trimmed(), priority};
}

}  // namespace qiro::TalkFieldText
