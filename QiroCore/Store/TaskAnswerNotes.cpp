#include "QiroCore/Store/TaskAnswerNotes.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"

#include <QStringList>
#include <QUrl>

namespace qiro::TaskAnswerNotes {

namespace {

// White space here is spaces and tabs (no line ends); line ends are LF, VT, FF,
// CR, NEL and the Unicode line and paragraph separators.
bool isLineEnd(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isWhite(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

template <typename Pred>
QString trimmedBy(const QString& s, Pred drop) {
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && drop(s.at(start)))
        ++start;
    while (end > start && drop(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

QString trimWhite(const QString& s) {
    return trimmedBy(s, isWhite);
}

QString trimWhiteAndLineEnds(const QString& s) {
    return trimmedBy(s, [](QChar c) { return isWhite(c) || isLineEnd(c); });
}

QStringList splitLines(const QString& s) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isLineEnd(s.at(i))) {
            lines.append(s.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(s.mid(start));
    return lines;
}

// The text before the first occurrence of `marker` (case counts), or all of it.
QString before(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.left(at);
}

const Regex& listItem() {
    static const Regex r(QStringLiteral("^(?:>\\s*)*(?:[-*\u2022]|\\d+[.)])\\s+"));
    return r;
}
const Regex& lineMarker() {
    static const Regex r(QStringLiteral("^(?:>\\s*)+|^#{1,6}\\s*|^(?:[-*\u2022]|\\d+[.)])\\s+"));
    return r;
}
const Regex& markdownLink() {
    static const Regex r(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)"));
    return r;
}
const Regex& unconfirmedRemark() {
    static const Regex r(QStringLiteral(
        "(?i)(?:^|(?<=[.!?])\\s+)(?:I (?:couldn['\u2019]t|cannot|can['\u2019]t|didn['\u2019]t|haven['\u2019]t|"
        "was unable to) (?:confirm|verify|check)[^\\n]*|(?:Please )?(?:confirm|verify|check) "
        "(?:current |the latest |hours|menus|prices)[^\\n]*)"));
    return r;
}
const Regex& citation() {
    static const Regex r(QStringLiteral("\\s*\\[\\d+\\]"));
    return r;
}
const Regex& leadingWWW() {
    static const Regex r(QStringLiteral("^www\\."));
    return r;
}
const Regex& quoteMarkers() {
    static const Regex r(QStringLiteral("(?m)^[ \\t]*(?:>[ \\t]*)+"));
    return r;
}

QString sourcesLine(const TaskResult& result) {
    if (!result.sources)
        return {};
    QStringList names;
    for (const OpenRouterSource& source : *result.sources) {
        const QString host = source.url.host(QUrl::FullyEncoded);
        const QString name = host.isEmpty() ? source.title : leadingWWW().replaceAll(host, u"");
        if (!names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("Sources \u00B7 ") + names.join(QStringLiteral(" \u00B7 "));
}

}  // namespace

QString answerText(const TaskResult& result) {
    if (result.handoff) {
        if (const auto* ready = result.handoff->as<AgentHandoff::Outcome::Ready>(); ready && !ready->detail.isEmpty())
            return ready->detail;
    }
    return result.body;
}

QString clean(const TaskResult& result) {
    const QString answer = before(answerText(result), QStringLiteral("\n\nSources"));
    QStringList kept;
    bool details = false;
    for (const QString& raw : splitLines(answer)) {
        QString line = trimWhite(raw);
        const bool isListItem = listItem().firstMatch(line).has_value();
        line = lineMarker().replaceAll(line, u"");
        line.remove(QStringLiteral("**"));
        line = trimWhite(line);
        line = markdownLink().replaceAllTemplate(line, u"$1");

        QString key = line.toLower();
        while (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        while (key.endsWith(QLatin1Char(':')))
            key.chop(1);
        if (key == QLatin1String("sources"))
            break;
        if (key == QLatin1String("details")) {
            details = true;
            continue;
        }
        if (line.isEmpty() || key == QLatin1String("summary"))
            continue;
        if (details && !isListItem)
            continue;

        line = unconfirmedRemark().replaceAll(line, u"");
        line = citation().replaceAll(line, u"");
        line = trimWhiteAndLineEnds(line);
        if (line.isEmpty() || kept.contains(line))
            continue;
        kept.append(line);
    }
    if (kept.isEmpty())
        return {};
    if (const QString sources = sourcesLine(result); !sources.isEmpty())
        kept.append(sources);
    return kept.join(QLatin1Char('\n'));
}

bool alreadyIncluded(const TaskResult& result, const QString& description) {
    const QString prepared = quoteMarkers().replaceAll(description, u"");
    const QString plain = before(answerText(result), QStringLiteral("\n\nSources"));
    if (!plain.isEmpty() && prepared.contains(plain))
        return true;
    const QString cleaned = before(clean(result), QStringLiteral("\nSources \u00B7"));
    return !cleaned.isEmpty() && prepared.contains(cleaned);
}

std::optional<Range> locate(const QString& text, std::int64_t offset, const QString& description) {
    if (text.isEmpty())
        return std::nullopt;
    if (offset >= 0 && offset <= text::graphemeCount(description)) {
        const qsizetype start = text::graphemePrefix(description, static_cast<int>(offset)).size();
        if (QStringView(description).mid(start).startsWith(text))
            return Range{start, text.size()};
    }
    const qsizetype first = description.indexOf(text);
    if (first < 0)
        return std::nullopt;
    if (description.indexOf(text, first + text.size()) >= 0)
        return std::nullopt;  // ambiguous: the owner copied it
    return Range{first, text.size()};
}

Notes notes(const TaskItem& task, const TaskResult& result) {
    const QString& description = task.description();
    const Notes unchanged{description, task.kivNoteBlock()};
    const QString written = clean(result);
    if (written.isEmpty())
        return unchanged;

    if (const std::optional<KivNoteBlock>& block = task.kivNoteBlock()) {
        const std::optional<Range> found = locate(block->text, block->offset, description);
        if (!found)
            return unchanged;
        const std::int64_t offset = text::graphemeCount(description.left(found->start));
        QString updated = description;
        updated.replace(found->start, found->length, written);
        return Notes{updated, KivNoteBlock(written, offset)};
    }

    if (alreadyIncluded(result, description))
        return Notes{description, std::nullopt};
    QString separator;
    if (description.isEmpty() || description.endsWith(QStringLiteral("\n\n")))
        separator = QString();
    else if (description.endsWith(QLatin1Char('\n')))
        separator = QStringLiteral("\n");
    else
        separator = QStringLiteral("\n\n");
    const QString prefix = description + separator;
    return Notes{prefix + written, KivNoteBlock(written, text::graphemeCount(prefix))};
}

}  // namespace qiro::TaskAnswerNotes
