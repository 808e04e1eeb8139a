#include "Qiro/Rows/RowBoxAccessibility.h"

#include "Qiro/Handoffs/HoldCompletionRules.h"

namespace qiro {

RowBoxAccessibility rowBoxAccessibility(const QString& title, bool done, bool waiting, bool hasFace, bool takesBack) {
    RowBoxAccessibility a;
    a.label = (done ? QStringLiteral("Undo completion of ") : QStringLiteral("Complete ")) + title;
    a.value = done      ? QStringLiteral("Completed")
              : waiting ? QStringLiteral("Kiv is waiting")
              : hasFace ? QStringLiteral("Given to Kiv")
                        : QStringLiteral("Task");
    a.action = HoldCompletionRules::ownershipAction(done, takesBack);
    a.actionName = HoldCompletionRules::ownershipActionName(a.action);
    return a;
}

}  // namespace qiro
