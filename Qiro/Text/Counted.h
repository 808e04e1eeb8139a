#pragma once
// QML's way to counted words (QiroCore/Foundation/Plural.h), so a view never
// tests for 1 itself: `Counted.text(n, "needs you", "need you")` gives
// "1 needs you" and "3 need you".

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Counted : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The count, a space and the form the count takes.
    Q_INVOKABLE QString text(qint64 count, const QString& one, const QString& other) const;
    // The count alone, with the locale's digit grouping ("1,443").
    Q_INVOKABLE QString number(qint64 count) const;
};

}  // namespace qiro
