#pragma once
// The kit's keyboard helpers for QML: the wrap-around arrow step over a list
// of items (`kivStepIndex`) with the four arrow directions.

#include "QiroDesign/Controls/KivDateActions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Direction { Up, Down, Left, Right };
    Q_ENUM(Direction)

    using QObject::QObject;

    static MoveDirection moveDirection(int direction);

    // The next index after `current` (-1: none) for an arrow `direction`
    // over `count` items, wrapping round; -1 when there are no items.
    Q_INVOKABLE int stepIndex(int current, int direction, int count) const;
};

}  // namespace qiro
