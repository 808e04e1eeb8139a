// Empty text fields say what goes in them: "Save as filter" asks for a
// "Filter name", the sidebar's new project field for its name.

#include "app/Page/shell/PagesShell.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

class FieldPlaceholderTest : public test::PagesShell {
protected:
    // The text shown inside the empty field, as a person reads it.
    static QString shownInside(QQuickItem* field) {
        for (QQuickItem* child : field->childItems())
            if (child->isVisible() && child->property("text").isValid() && child->width() > 0 &&
                !child->property("text").toString().isEmpty())
                return child->property("text").toString();
        return {};
    }
};

TEST_F(FieldPlaceholderTest, EmptyNameFieldsSayWhatGoesInThem) {
    addTasks(2);
    go(QStringLiteral("sidebarInbox"));
    click(waitFor(QStringLiteral("filtersButton")));
    click(waitFor(QStringLiteral("saveAsFilter")));
    QQuickItem* name = waitFor(QStringLiteral("filterNameInput"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(shownInside(name), QStringLiteral("Filter name"));
    type(QStringLiteral("Errands"));
    EXPECT_EQ(shownInside(name), QString()) << "gone once something is typed";
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);

    click(waitFor(QStringLiteral("sidebarAdd_PROJECTS")));
    QQuickItem* project = waitFor(QStringLiteral("projectNameField"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(shownInside(project), project->property("placeholderText").toString());
    EXPECT_FALSE(shownInside(project).isEmpty());
}

}  // namespace
}  // namespace qiro
