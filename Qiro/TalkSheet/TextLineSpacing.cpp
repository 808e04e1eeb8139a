#include "Qiro/TalkSheet/TextLineSpacing.h"

#include "Qiro/Base/InputField.h"
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace qiro {

TextLineSpacing::TextLineSpacing(QObject* parent) : QObject(parent) {}

void TextLineSpacing::setDocument(QQuickTextDocument* document) {
    assignInput(*this, m_document, document, &TextLineSpacing::documentChanged, [this](QQuickTextDocument* old) {
        if (old && old->textDocument())
            disconnect(old->textDocument(), nullptr, this, nullptr);
        if (m_document && m_document->textDocument())
            connect(m_document->textDocument(), &QTextDocument::contentsChanged, this, &TextLineSpacing::apply);
        apply();
    });
}

void TextLineSpacing::setSpacing(qreal spacing) {
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    apply();
    Q_EMIT spacingChanged();
}

void TextLineSpacing::apply() {
    // Formatting the blocks changes the document too: once is enough.
    if (m_applying || !m_document || !m_document->textDocument())
        return;
    m_applying = true;
    QTextCursor cursor(m_document->textDocument());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_spacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
    m_applying = false;
}

}  // namespace qiro
