#pragma once
// What a task's completion box shows and says, from what its host knows: the
// face the robot shows, whether the robot or the ring is drawn, the size, and
// the words assistive technology and the tooltip use. Faces and appearances
// are the kit's names as text ("" is no face): faces "rest" ... "waiting",
// appearances "plain", "queued", "working", "waiting", "needsYou", "stuck".
//
// Pure; the QML singleton `HoldCompletionRules` offers the same calls.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class HoldCompletionRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The face drawn: a completed box shows "checked" (on a board card always;
    // elsewhere with no face or "checked") or "done"; an open box shows `face`.
    Q_INVOKABLE static QString displayedFace(bool done, const QString& face, bool boardCard);
    // "robot" or "ring": the ring only for an open box without a face off a
    // board card, showing queued, working, needsYou or stuck, and not held.
    Q_INVOKABLE static QString content(const QString& displayedFace, const QString& appearance, bool boardCard,
                                       bool posed);
    // The robot's face when no face is displayed: "waiting" for a waiting box, else "rest".
    Q_INVOKABLE static QString restingFace(const QString& appearance);
    // 17 on a board card and for a top-level task; 14 for a subtask.
    Q_INVOKABLE static int glyphSize(bool boardCard, bool subtask);
    Q_INVOKABLE static QString accessibleName(bool done, const QString& title);
    Q_INVOKABLE static QString accessibleValue(bool done, const QString& appearance, const QString& face,
                                               bool attention);
    // What the box's ownership action does to a task: "complete" for a done
    // one (completing it again undoes the completion), "takeBack" for an open
    // one Kiv has, else "handOff". Every box, row and named action asks this.
    Q_INVOKABLE static QString ownershipAction(bool done, bool withKiv);
    // The action's name: "Undo completion", "Take back from Kiv" or "Give to Kiv".
    Q_INVOKABLE static QString ownershipActionName(const QString& action);
    // The name of the ownership action of a box showing `face` ("" for none).
    Q_INVOKABLE static QString namedAction(bool done, const QString& face);
    Q_INVOKABLE static QString toolTip(const QString& face);
};

}  // namespace qiro
