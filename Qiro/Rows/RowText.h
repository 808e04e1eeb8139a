#pragma once
// QML's way to the rendered task text (see RichText.h): `RowText.rich(text)`
// gives StyledText with only inline emphasis, strong, code, strike-through
// and allowed links; everything else of the text is shown literally.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class RowText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString rich(const QString& text) const;
    // A card's labels as one line of StyledText (LabelRun.h).
    Q_INVOKABLE QString labelRun(const QStringList& labels) const;
};

}  // namespace qiro
