#include "Qiro/Pages/DayTaskDraft.h"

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
    QVariantList list;
    for (const TextRange& range : m_literal)
        list.append(QVariant(QVariantList{range.start, range.end}));
    return list;
}

void DayTaskDraft::setLiteralList(const QVariantList& ranges) {
    QList<TextRange> list;
    for (const QVariant& v : ranges) {
        const QVariantList pair = v.toList();
        if (pair.size() == 2)
            list.append(TextRange{pair.at(0).toLongLong(), pair.at(1).toLongLong()});
    }
    setLiteral(list);
}

}  // namespace qiro
