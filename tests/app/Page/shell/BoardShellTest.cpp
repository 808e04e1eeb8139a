// A project's board in the main window as main() builds it: a card lists the
// subtask the page shows under it (one added while the card shows too), the
// selected card shows its fields line, and the section menu's "Move section
// down" reorders the sections as one Undo step.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

class BoardShellTest : public test::PagesShell {
protected:
    QStringList sectionNames(const QUuid& project) const {
        QStringList out;
        for (const ProjectSection& s : store->sections(project, false))
            out << s.name;
        return out;
    }
};

TEST_F(BoardShellTest, CardsShowTheirSubtasksAndDetailAndTheSectionMenuMovesSections) {
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    const QUuid beds = store->addSection(garden, QStringLiteral("Beds"))->id;
    store->addSection(garden, QStringLiteral("Shed"));
    const QUuid plant = store->addTask(QStringLiteral("Plant the bulbs"), garden, std::nullopt, Priority::p2, {}).id();
    ASSERT_TRUE(store->moveTaskToSection(plant, beds, 0));
    ASSERT_EQ(store->addSubtasks({QStringLiteral("Dig the bed")}, plant), 1);
    const QUuid dig = store->children(plant).constFirst().id();

    ASSERT_NE(waitFor(QStringLiteral("projectRow_Garden")), nullptr);
    go(QStringLiteral("projectRow_Garden"));
    model->page()->setPageLayout(ProjectLayout::board);
    ASSERT_NE(waitFor(QStringLiteral("projectBoard")), nullptr);
    ASSERT_NE(waitFor(QStringLiteral("boardCard_") + idText(plant)), nullptr);
    EXPECT_NE(waitFor(QStringLiteral("boardCard_") + idText(dig)), nullptr) << "the subtask shows under its card";
    const std::optional<TaskItem> water = store->quickAdd(QStringLiteral("Water the bed"), garden, plant);
    ASSERT_TRUE(water);
    EXPECT_NE(waitFor(QStringLiteral("boardCard_") + idText(water->id())), nullptr) << "a subtask added while its card shows";

    // The selected card shows its fields line.
    click(waitFor(QStringLiteral("boardCard_") + idText(plant)));
    QQuickItem* detail = waitFor(QStringLiteral("cardDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property("text").toString(), model->boards()->boardCardDetail(idText(plant)));
    EXPECT_THAT(detail->property("text").toString().toStdString(), testing::HasSubstr("Garden"));

    // The section menu moves the section down, as one step.
    QQuickItem* header = waitFor(QStringLiteral("sectionControls_") + idText(beds));
    ASSERT_NE(header, nullptr);
    click(test::findVisibleItem(header, QStringLiteral("sectionMenu")));
    click(waitFor(QStringLiteral("moveSectionDown")));
    EXPECT_EVENTUALLY_TRUE(sectionNames(garden) == (QStringList{QStringLiteral("Shed"), QStringLiteral("Beds")}));
    EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Move section"));
}

}  // namespace
}  // namespace qiro
