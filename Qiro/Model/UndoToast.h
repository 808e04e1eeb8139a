#pragma once
// The undo toast: what a change did, in one line, and whether it offers Undo.
// `id` is new for every toast shown, so the same text shown twice is two
// toasts and the view animates the second in. All three fields take part in
// equality. A plain value; QML reads it as `undoToast` (`shown` false: none).

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class UndoToast {
    Q_GADGET
    QML_VALUE_TYPE(undoToast)
    Q_PROPERTY(bool shown READ shown)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool allowsUndo MEMBER allowsUndo)

public:
    QUuid id;
    QString text;  // shown as it is: never markup, never a translation key
    bool allowsUndo = false;

    bool shown() const { return !id.isNull(); }
    QString idText() const;

    friend bool operator==(const UndoToast& a, const UndoToast& b) {
        return a.id == b.id && a.text == b.text && a.allowsUndo == b.allowsUndo;
    }
};

}  // namespace qiro
