#include "Qiro/Text/RichText.h"

#include "Qiro/Platform/LinkOpener.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace qiro {

namespace {

constexpr int kCacheLimit = 2048;

QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\n': out += QLatin1String("<br>"); break;
        case ' ':
            // A run of spaces keeps its width.
            out += (i > 0 && text[i - 1] == QLatin1Char(' ')) ? QLatin1String("&nbsp;") : QLatin1String(" ");
            break;
        default: out += c;
        }
    }
    return out;
}

class Renderer {
public:
    explicit Renderer(QStringView text) : m_text(text) {}

    QString run(qsizetype from, qsizetype to) {
        QString out;
        qsizetype plain = from;
        qsizetype i = from;
        const auto flush = [&](qsizetype end) {
            out += escaped(m_text.mid(plain, end - plain));
        };
        while (i < to) {
            const QChar c = m_text[i];
            if (c == QLatin1Char('\\') && i + 1 < to && QStringLiteral("\\`*_~[]()").contains(m_text[i + 1])) {
                flush(i);
                out += escaped(m_text.mid(i + 1, 1));
                i += 2;
                plain = i;
                continue;
            }
            if (c == QLatin1Char('`')) {
                const qsizetype close = m_text.indexOf(QLatin1Char('`'), i + 1);
                if (close > i + 1 && close < to) {
                    flush(i);
                    out += QLatin1String("<code>") + escaped(m_text.mid(i + 1, close - i - 1)) +
                           QLatin1String("</code>");
                    i = close + 1;
                    plain = i;
                    continue;
                }
            }
            if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
                const bool doubled = i + 1 < to && m_text[i + 1] == c;
                if (c == QLatin1Char('~') && !doubled) {
                    ++i;
                    continue;
                }
                const QString marker = doubled ? QString(2, c) : QString(c);
                const qsizetype start = i + marker.size();
                const qsizetype close = findClose(marker, start, to);
                if (close > start) {
                    flush(i);
                    const char* tag = c == QLatin1Char('~') ? "s" : doubled ? "b" : "i";
                    out += QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + run(start, close) +
                           QLatin1String("</") + QLatin1String(tag) + QLatin1Char('>');
                    i = close + marker.size();
                    plain = i;
                    continue;
                }
            }
            if (c == QLatin1Char('[')) {
                const qsizetype closeText = m_text.indexOf(QLatin1Char(']'), i + 1);
                if (closeText > i && closeText + 1 < to && m_text[closeText + 1] == QLatin1Char('(')) {
                    const qsizetype closeURL = m_text.indexOf(QLatin1Char(')'), closeText + 2);
                    if (closeURL > closeText && closeURL < to) {
                        flush(i);
                        const QString target = m_text.mid(closeText + 2, closeURL - closeText - 2).trimmed().toString();
                        const QString words = run(i + 1, closeText);
                        const QUrl url(target, QUrl::StrictMode);
                        if (linkKind(url) != LinkKind::refused)
                            out += QLatin1String("<a href=\"") + escaped(url.toString(QUrl::FullyEncoded)) +
                                   QLatin1String("\">") + words + QLatin1String("</a>");
                        else
                            out += words;
                        i = closeURL + 1;
                        plain = i;
                        continue;
                    }
                }
            }
            ++i;
        }
        flush(to);
        return out;
    }

private:
    // The closing marker: not right after the opening one, not after a space.
    qsizetype findClose(const QString& marker, qsizetype start, qsizetype to) const {
        if (start >= to || m_text[start].isSpace())
            return -1;
        qsizetype at = start;
        while (true) {
            at = m_text.indexOf(marker, at);
            if (at < 0 || at + marker.size() > to)
                return -1;
            if (at > start && !m_text[at - 1].isSpace())
                return at;
            at += 1;
        }
    }

    QStringView m_text;
};

struct Rendering {
    QString rendered;
    // hasInlineMarkup, worked out on first asking.
    std::optional<bool> markup;
};

QHash<QString, Rendering>& cache() {
    static QHash<QString, Rendering> entries;
    return entries;
}

Rendering& cachedRendering(const QString& text) {
    QHash<QString, Rendering>& entries = cache();
    if (const auto hit = entries.find(text); hit != entries.end())
        return *hit;
    Rendering rendering{renderInlineMarkdown(text), std::nullopt};
    if (entries.size() >= kCacheLimit) {
        entries.clear();
        entries.reserve(kCacheLimit);
    }
    return *entries.insert(text, std::move(rendering));
}

}  // namespace

QString renderInlineMarkdown(const QString& text) {
    return Renderer(text).run(0, text.size());
}

bool hasInlineMarkup(const QString& text, const QString& rendered) {
    // Without a character that can start markup the rendering is the escaped
    // text (most comments): no need to build it again.
    const bool mayHaveMarkup = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\\' || c == u'`' || c == u'*' || c == u'_' || c == u'~' || c == u'[';
    });
    return mayHaveMarkup && rendered != escaped(text);
}

QString cachedRichText(const QString& text) {
    return cachedRendering(text).rendered;
}

bool cachedHasInlineMarkup(const QString& text) {
    Rendering& rendering = cachedRendering(text);
    if (!rendering.markup)
        rendering.markup = hasInlineMarkup(text, rendering.rendered);
    return *rendering.markup;
}

int richTextCacheSize() {
    return int(cache().size());
}

}  // namespace qiro
