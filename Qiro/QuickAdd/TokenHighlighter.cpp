#include "Qiro/QuickAdd/TokenHighlighter.h"

#include <QTextDocument>

namespace qiro {

TokenHighlighter::TokenHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TokenHighlighter::setSpans(const QList<Span>& spans) {
    if (spans == m_spans)
        return;
    m_spans = spans;
    m_styling = true;
    rehighlight();
    m_styling = false;
}

void TokenHighlighter::highlightBlock(const QString& text) {
    const qsizetype blockStart = currentBlock().position();
    const qsizetype blockEnd = blockStart + text.size();
    for (const Span& span : m_spans) {
        const qsizetype start = std::max(span.start, blockStart);
        const qsizetype end = std::min(span.start + span.length, blockEnd);
        if (end <= start)
            continue;
        QTextCharFormat format;
        if (span.color.isValid())
            format.setForeground(span.color);
        if (span.extraSpacing > 0) {
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(span.extraSpacing);
        }
        setFormat(int(start - blockStart), int(end - start), format);
    }
}

}  // namespace qiro
