// The completion box as assistive technology hears it.

#include "Qiro/Rows/RowBoxAccessibility.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(RowBoxAccessibility, ValuesAndTheOneNamedAction) {
    struct Case {
        bool done, waiting, face, takesBack;
        const char* value;
        const char* actionName;
        const char* action;
    } cases[] = {
        {true, false, true, false, "Completed", "Undo completion", "complete"},
        {false, true, false, false, "Kiv is waiting", "Give to Kiv", "handOff"},
        {false, true, true, true, "Kiv is waiting", "Take back from Kiv", "takeBack"},
        {false, false, false, false, "Task", "Give to Kiv", "handOff"},
        {false, false, true, true, "Given to Kiv", "Take back from Kiv", "takeBack"},
        // A face without an open draft (finished yours): the one rule says hand off.
        {false, false, true, false, "Given to Kiv", "Give to Kiv", "handOff"},
    };
    for (const Case& c : cases) {
        const RowBoxAccessibility a = rowBoxAccessibility(QStringLiteral("Buy milk"), c.done, c.waiting, c.face,
                                                          c.takesBack);
        EXPECT_EQ(a.label, c.done ? QStringLiteral("Undo completion of Buy milk") : QStringLiteral("Complete Buy milk"));
        EXPECT_EQ(a.value, QString::fromLatin1(c.value));
        EXPECT_EQ(a.actionName, QString::fromLatin1(c.actionName));
        EXPECT_EQ(a.action, QString::fromLatin1(c.action));
    }
}

}  // namespace
}  // namespace qiro
