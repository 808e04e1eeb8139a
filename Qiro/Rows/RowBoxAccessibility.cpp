#include "Qiro/Rows/RowBoxAccessibility.h"

namespace qiro {

RowBoxAccessibility rowBoxAccessibility(const QString& title, bool done, bool waiting, bool hasFace, bool takesBack) {
    RowBoxAccessibility a;
    a.label = (done ? QStringLiteral("Undo completion of ") : QStringLiteral("Complete ")) + title;
    a.value = done      ? QStringLiteral("Completed")
              : waiting ? QStringLiteral("Kiv is waiting")
              : hasFace ? QStringLiteral("Given to Kiv")
                        : QStringLiteral("Task");
    if (done) {
        a.actionName = QStringLiteral("Undo completion");
        a.action = QStringLiteral("undo");
    } else if (takesBack) {
        a.actionName = QStringLiteral("Take back from Kiv");
        a.action = QStringLiteral("takeBack");
    } else {
        a.actionName = QStringLiteral("Give to Kiv");
        a.action = QStringLiteral("handOff");
    }
    return a;
}

}  // namespace qiro
