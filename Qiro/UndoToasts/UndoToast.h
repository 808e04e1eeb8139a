#pragma once
// The undo toast: what a change did, in one line, and whether it offers Undo
// (or, for a notice, another action, such as showing an exported file's folder).
// `id` is new for every toast shown, so the same text shown twice is two
// toasts and the view animates the second in. All fields take part in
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
    Q_PROPERTY(QString actionTitle MEMBER actionTitle)

public:
    QUuid id;
    QString text;  // shown as it is: never markup, never a translation key
    bool allowsUndo = false;
    QString actionTitle;  // the button of a notice's action ("Show Folder"); empty: none

    bool shown() const { return !id.isNull(); }
    QString idText() const;

    friend bool operator==(const UndoToast& a, const UndoToast& b) {
        return a.id == b.id && a.text == b.text && a.allowsUndo == b.allowsUndo && a.actionTitle == b.actionTitle;
    }
};

}  // namespace qiro
