#include "Qiro/Briefs/BriefHighlighter.h"

#include "QiroCore/Store/BriefDocument.h"

#include <QFont>
#include <QTextCharFormat>

namespace qiro {

BriefHighlighter::BriefHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void BriefHighlighter::setMarkColor(const QColor& color) {
    if (m_markColor == color)
        return;
    m_markColor = color;
    rehighlight();
}

void BriefHighlighter::highlightBlock(const QString& text) {
    const std::optional<Brief::LineMarker> marker = Brief::lineMarker(text);
    if (!marker)
        return;
    // The marker's length counts characters; the marks are ASCII, so it is
    // also their UTF-16 length.
    const int markLength = std::min<int>(marker->length, static_cast<int>(text.size()));
    if (marker->kind == Brief::MarkerKind::heading) {
        QTextCharFormat heading;
        heading.setFontWeight(QFont::DemiBold);
        setFormat(0, static_cast<int>(text.size()), heading);
    }
    if (m_markColor.isValid()) {
        QTextCharFormat mark = format(0);
        mark.setForeground(m_markColor);
        setFormat(0, markLength, mark);
    }
}

}  // namespace qiro
