#include "Qiro/DayPlanner/DayTaskDraft.h"

#include "Qiro/QuickAdd/LiteralRanges.h"

namespace qiro {

DayTaskDraft::DayTaskDraft(const QString& text, QObject* parent) : QObject(parent), m_text(text) {
    if (!text.isEmpty())
        m_literal = {TextRange{0, text.size()}};
}

void DayTaskDraft::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void DayTaskDraft::setLiteral(const QList<TextRange>& ranges) {
    if (m_literal == ranges)
        return;
    m_literal = ranges;
    Q_EMIT literalChanged();
}

QVariantList DayTaskDraft::literalList() const {
    return literalRangesToVariant(m_literal);
}

void DayTaskDraft::setLiteralList(const QVariantList& ranges) {
    setLiteral(literalRangesFromVariant(ranges));
}

}  // namespace qiro
