#pragma once
// Styles a brief as the owner types: a heading line ("#" to "######" and a
// space) in the semibold weight, heading and list marks in the faint ink.
// QSyntaxHighlighter restyles only the blocks an edit touched.

#include <QColor>
#include <QSyntaxHighlighter>

namespace qiro {

class BriefHighlighter final : public QSyntaxHighlighter {
public:
    explicit BriefHighlighter(QTextDocument* document);
    void setMarkColor(const QColor& color);

protected:
    void highlightBlock(const QString& text) override;

private:
    QColor m_markColor;
};

}  // namespace qiro
