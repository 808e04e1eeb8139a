#pragma once
// What assistive technology hears of a completion box and the one named
// action it offers, so a task can be completed, un-completed, handed to Kiv
// or taken back without the click-and-hold gesture. The action is the box's
// hold without the gesture (`takesBack`: the hold's rule, not done and the
// box shows Kiv's face); the value follows the box's face. Pure.

#include <QString>

namespace qiro {

struct RowBoxAccessibility {
    QString label;       // "Complete <title>" or "Undo completion of <title>"
    QString value;       // "Completed", "Kiv is waiting", "Task" or "Given to Kiv"
    QString actionName;  // "Undo completion", "Give to Kiv" or "Take back from Kiv"
    QString action;      // HoldCompletionRules::ownershipAction: "complete", "handOff" or "takeBack"
};

RowBoxAccessibility rowBoxAccessibility(const QString& title, bool done, bool waiting, bool hasFace, bool takesBack);

}  // namespace qiro
