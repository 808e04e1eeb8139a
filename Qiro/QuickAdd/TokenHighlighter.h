#pragma once
// The styling pass of a typed input: colours over ranges and extra spacing
// after single characters, laid over the text's layout. It never edits the
// document, so it never enters the typing undo history and never looks like
// an edit to the input's owner.

#include <QColor>
#include <QList>
#include <QSyntaxHighlighter>

namespace qiro {

class TokenHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

public:
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor color;                // invalid: keep the text colour
        double extraSpacing = 0;     // points added after the span (a widened space)
        friend bool operator==(const Span&, const Span&) = default;
    };

    explicit TokenHighlighter(QTextDocument* document);

    // Replaces the spans and re-lays the text out when they changed.
    void setSpans(const QList<Span>& spans);
    const QList<Span>& spans() const { return m_spans; }
    // True while the pass runs: the document reports format changes then.
    bool isStyling() const { return m_styling; }

protected:
    void highlightBlock(const QString& text) override;

private:
    QList<Span> m_spans;
    bool m_styling = false;
};

}  // namespace qiro
