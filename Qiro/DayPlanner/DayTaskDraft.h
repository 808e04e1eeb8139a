#pragma once
// The text of the day grid's inline input and its literal ranges (UTF-16
// offsets): a draft made from a title takes the whole title as plain words,
// so an existing name stays word for word unless the owner edits it.
// Change-only notifications; main thread only.

#include "QiroCore/QuickAdd/TextRange.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class DayTaskDraft final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the day grid")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList literal READ literalList WRITE setLiteralList NOTIFY literalChanged)

public:
    explicit DayTaskDraft(const QString& text, QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QList<TextRange>& literal() const { return m_literal; }
    void setLiteral(const QList<TextRange>& ranges);
    QVariantList literalList() const;
    void setLiteralList(const QVariantList& ranges);

Q_SIGNALS:
    void textChanged();
    void literalChanged();

private:
    QString m_text;
    QList<TextRange> m_literal;
};

}  // namespace qiro
