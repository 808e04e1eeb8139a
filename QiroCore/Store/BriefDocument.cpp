#include "QiroCore/Store/BriefDocument.h"

#include "QiroCore/Foundation/Text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace qiro {

namespace {

const QString kTemplates = QStringLiteral("Templates");

bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimSpacesAndTabs(const QString& s) {
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && isSpaceOrTab(s.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

bool sameIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isHeading(const QString& line) {
    return line.startsWith(QStringLiteral("## "));
}

// The Unicode code point at i (a whole surrogate pair), and its width.
std::pair<char32_t, qsizetype> codePointAt(const QString& s, qsizetype i) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, s.at(i + 1)), 2};
    return {c.unicode(), 1};
}

char32_t codePointBefore(const QString& s, qsizetype i) {
    const QChar c = s.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && s.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(s.at(i - 2), c);
    return c.unicode();
}

}  // namespace

BriefDocument BriefDocument::parse(const QString& text) {
    BriefDocument doc;
    QStringList buffer;
    std::optional<QString> section;
    std::optional<QString> templ;
    auto flush = [&] {
        const QString joined = buffer.join(QLatin1Char('\n')).trimmed();
        buffer.clear();
        if (templ)
            doc.templates.append(BriefPart{*templ, joined});
        else if (section) {
            if (!sameIgnoringCase(*section, kTemplates))
                doc.parts.append(BriefPart{*section, joined});
        } else {
            doc.lead = joined;
        }
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("### ")) && section && sameIgnoringCase(*section, kTemplates)) {
            flush();
            templ = Brief::headingTitle(line);
        } else if (isHeading(line)) {
            flush();
            section = Brief::headingTitle(line);
            templ.reset();
        } else {
            buffer.append(line);
        }
    }
    flush();
    return doc;
}

namespace Brief {

QString headingTitle(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == QLatin1Char('#'))
        ++i;
    return trimSpacesAndTabs(line.mid(i));
}

std::optional<LineMarker> lineMarker(const QString& line) {
    int hashes = 0;
    while (hashes < line.size() && line.at(hashes) == QLatin1Char('#'))
        ++hashes;
    if (hashes >= 1 && hashes <= 6 && hashes < line.size() && line.at(hashes) == QLatin1Char(' '))
        return LineMarker{hashes + 1, MarkerKind::heading};
    int spaces = 0;
    while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
        ++spaces;
    const QStringView rest = QStringView(line).mid(spaces);
    if (rest.startsWith(QStringLiteral("- ")) || rest.startsWith(QStringLiteral("* ")))
        return LineMarker{spaces + 2, MarkerKind::bullet};
    return std::nullopt;
}

QString plainLine(const QString& line) {
    const QString trimmed = trimSpacesAndTabs(line);
    if (const std::optional<LineMarker> marker = lineMarker(trimmed))
        return trimmed.mid(marker->length);
    return trimmed;
}

QString summaryLine(const QString& lead, const QList<BriefPart>& parts) {
    QStringList candidates{lead};
    for (const BriefPart& part : parts) {
        candidates.append(part.body);
        candidates.append(part.title);
    }
    for (const QString& candidate : candidates) {
        QString first;
        for (const QString& line : candidate.split(QLatin1Char('\n'))) {
            if (!line.isEmpty()) {
                first = line;
                break;
            }
        }
        if (first.isEmpty())
            continue;
        if (const QString plain = plainLine(first); !plain.isEmpty())
            return plain;
    }
    return QString();
}

std::optional<QString> apply(const BriefEdit& edit, const QString& brief) {
    QString result;
    if (!edit.old.isEmpty()) {
        const qsizetype at = brief.indexOf(edit.old, 0, Qt::CaseSensitive);
        if (at < 0)
            return std::nullopt;
        result = brief.left(at) + edit.add + brief.mid(at + edit.old.size());
    } else if (!edit.section.isEmpty()) {
        result = insertLine(edit.add, edit.section, brief);
    } else {
        const QString trimmed = brief.trimmed();
        result = trimmed.isEmpty() ? edit.add : trimmed + QStringLiteral("\n\n") + edit.add;
    }
    if (text::graphemeCount(result) > characterLimit)
        return std::nullopt;
    return result;
}

QString insertLine(const QString& line, const QString& section, const QString& brief) {
    QStringList lines = brief.isEmpty() ? QStringList() : brief.split(QLatin1Char('\n'));
    qsizetype heading = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isHeading(lines.at(i)) && sameIgnoringCase(headingTitle(lines.at(i)), section)) {
            heading = i;
            break;
        }
    }
    if (heading < 0) {
        const QString trimmed = brief.trimmed();
        return (trimmed.isEmpty() ? QString() : trimmed + QStringLiteral("\n\n")) + QStringLiteral("## ") + section +
               QLatin1Char('\n') + line;
    }
    qsizetype end = heading + 1;
    while (end < lines.size() && !isHeading(lines.at(end)))
        ++end;
    qsizetype at = end;
    while (at > heading + 1 && trimSpacesAndTabs(lines.at(at - 1)).isEmpty())
        --at;
    lines.insert(at, line);
    return lines.join(QLatin1Char('\n'));
}

QString addBullet(const QString& line, const QString& section, const QString& brief) {
    return insertLine(QStringLiteral("- ") + line, section, brief);
}

QString removeBullet(const QString& line, const QString& brief) {
    QStringList lines = brief.split(QLatin1Char('\n'));
    const QString bullet = QStringLiteral("- ") + line;
    const qsizetype found = lines.indexOf(bullet);
    if (found < 0)
        return brief;
    lines.removeAt(found);
    if (found > 0 && isHeading(lines.at(found - 1))) {
        bool empty = true;  // no line left, or the next non-empty one is a heading
        for (qsizetype i = found; i < lines.size(); ++i) {
            if (!lines.at(i).isEmpty()) {
                empty = isHeading(lines.at(i));
                break;
            }
        }
        if (empty)
            lines.removeAt(found - 1);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

std::optional<BriefRange> templateRange(const QString& name, const QString& text) {
    bool inTemplates = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype end = start;
        while (end < n) {
            const char16_t c = text.at(end).unicode();
            if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029)
                break;
            ++end;
        }
        const QString line = text.mid(start, end - start);
        if (isHeading(line))
            inTemplates = sameIgnoringCase(headingTitle(line), kTemplates);
        else if (inTemplates && line.startsWith(QStringLiteral("### ")) && sameIgnoringCase(headingTitle(line), name))
            return BriefRange{start, end};
        if (end >= n)
            break;
        // "\r\n" is one separator.
        start = end + ((text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n')) ? 2 : 1);
    }
    return std::nullopt;
}

QList<std::pair<QString, BriefRange>> mentions(const QStringList& names, const QString& text) {
    QStringList ordered = names;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        return text::graphemeCount(a) > text::graphemeCount(b);
    });
    QList<std::pair<QString, BriefRange>> accepted;
    auto isLetter = [](char32_t c) { return QChar::isLetter(c); };
    for (const QString& name : ordered) {
        if (name.isEmpty())
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = text.indexOf(name, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype end = at + name.size();
            from = end;
            if (at > 0 && isLetter(codePointBefore(text, at)))
                continue;
            if (end < text.size() && isLetter(codePointAt(text, end).first))
                continue;
            const bool overlaps = std::any_of(accepted.begin(), accepted.end(), [&](const auto& a) {
                return at < a.second.end && a.second.start < end;
            });
            if (!overlaps)
                accepted.append({name, BriefRange{at, end}});
        }
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
    return accepted;
}

QString clip(const QString& text, int utf8Limit) {
    if (utf8Limit < 1)
        return QString();
    if (text.toUtf8().size() <= utf8Limit)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype previous = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        bytes += QStringView(text).mid(previous, next - previous).toUtf8().size();
        if (bytes > utf8Limit)
            break;
        kept = next;
        previous = next;
    }
    return text.left(kept);
}

}  // namespace Brief

}  // namespace qiro
