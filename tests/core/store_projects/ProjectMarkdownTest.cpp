// The Markdown export of a project, compared whole.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class ProjectMarkdownTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home *chores*"));
    Project other = project(QStringLiteral("Other"));
    ProjectSection kitchen = section(home.id, QStringLiteral("Kitchen"), 0);
    ProjectSection garden = section(home.id, QStringLiteral("Garden"), 1);
    ProjectSection finished = section(home.id, QStringLiteral("Finished"), 2);
    ProjectSection empty = section(home.id, QStringLiteral("Empty"), 3);
    ProjectSection shelved = section(home.id, QStringLiteral("Shelved"), 4);
    ProjectSection elsewhere = section(other.id, QStringLiteral("Elsewhere"), 0);

    TaskItem add(const QString& title, double order, std::optional<QUuid> parent = std::nullopt,
                 std::optional<QUuid> sectionID = std::nullopt) {
        TaskItem t = task(home.id, title, parent, order);
        t.setSectionID(sectionID);
        doc.tasks.append(t);
        return t;
    }
    void SetUp() override {
        finished.isDone = true;
        shelved.archived = true;
        home.brief = QStringLiteral("\n  Keep the house calm.  \n");
        doc.projects = {home, other};
        doc.sections = {kitchen, garden, finished, empty, shelved, elsewhere};
    }
};

TEST_F(ProjectMarkdownTest, SmallProjectComparedWhole) {
    TaskItem water = add(QStringLiteral("Water plants"), 2, std::nullopt, garden.id);
    water.setDue(Due(at(2025, 3, 20), false, QStringLiteral("every thursday"), true));
    doc.tasks.last() = water;
    TaskItem dishes = add(QStringLiteral("Dishes"), 1, std::nullopt, kitchen.id);
    dishes.setDescription(QStringLiteral("Use the **blue** sponge\n\n   \n  rinse twice\t\nlast line"));
    doc.tasks.last() = dishes;
    TaskItem soap = add(QStringLiteral("Buy soap"), 1, dishes.id(), garden.id);
    add(QStringLiteral("Bar"), 1, soap.id());
    add(QStringLiteral("Done sub"), 2, dishes.id());
    doc.tasks.last() = completed(doc.tasks.last(), at(2025, 3, 2));
    TaskItem sweep = add(QStringLiteral("Sweep"), 3);
    // Date-only, no words: written as its own day in the store's zone (the
    // start of 21 March in Berlin is 20 March in UTC).
    sweep.setDue(Due(at(2025, 3, 21), false, QString(), false));
    doc.tasks.last() = sweep;
    add(QStringLiteral("In a done section"), 4, std::nullopt, finished.id);
    add(QStringLiteral("In an archived section"), 5, std::nullopt, shelved.id);
    add(QStringLiteral("In another project's section"), 6, std::nullopt, elsewhere.id);
    TaskItem closed = add(QStringLiteral("Closed"), 7);
    doc.tasks.last() = completed(closed, at(2025, 3, 3));
    add(QStringLiteral("Open under closed"), 1, closed.id());
    open();

    const QString expected = QStringLiteral(
        "# Home *chores*\n"
        "\n"
        "Keep the house calm.\n"
        "\n"
        "# Tasks\n"
        "\n"
        "- [ ] Sweep (2025-03-21)\n"
        "- [ ] In a done section\n"
        "- [ ] In an archived section\n"
        "- [ ] In another project's section\n"
        "\n"
        "## Kitchen\n"
        "\n"
        "- [ ] Dishes\n"
        "  Use the **blue** sponge\n"
        "    rinse twice\t\n"
        "  last line\n"
        "  - [ ] Buy soap\n"
        "    - [ ] Bar\n"
        "\n"
        "## Garden\n"
        "\n"
        "- [ ] Water plants (every thursday)\n");
    EXPECT_EQ(store->projectMarkdown(home.id), expected);
}

TEST_F(ProjectMarkdownTest, TimedDueWithoutWordsUsesTheLocalDay) {
    TaskItem late = add(QStringLiteral("Late call"), 1);
    late.setDue(Due(at(2025, 3, 21, 0, 30), true, QString(), false));
    doc.tasks.last() = late;
    home.brief = std::nullopt;
    doc.projects = {home};
    open();
    EXPECT_EQ(store->projectMarkdown(home.id),
              QStringLiteral("# Home *chores*\n\n# Tasks\n\n- [ ] Late call (2025-03-21)\n"));
}

TEST_F(ProjectMarkdownTest, TitleAloneAndSectionOnlyTasks) {
    home.brief = std::nullopt;
    doc.projects = {home, other};
    open();
    EXPECT_EQ(store->projectMarkdown(home.id), QStringLiteral("# Home *chores*\n"));
    EXPECT_EQ(store->projectMarkdown(QUuid::createUuid()), QString());

    store.reset();
    add(QStringLiteral("Only in kitchen"), 1, std::nullopt, kitchen.id);
    home.brief = QStringLiteral("   ");
    doc.projects = {home, other};
    open();
    EXPECT_EQ(store->projectMarkdown(home.id),
              QStringLiteral("# Home *chores*\n\n\n\n# Tasks\n\n## Kitchen\n\n- [ ] Only in kitchen\n"));
}

TEST_F(ProjectMarkdownTest, ProjectTasksAreOpenTopLevelByChildOrder) {
    const TaskItem b = add(QStringLiteral("B"), 2);
    add(QStringLiteral("A"), 1);
    add(QStringLiteral("Sub"), 0, b.id());
    doc.tasks.append(completed(task(home.id, QStringLiteral("Done"), std::nullopt, 0), at(2025, 3, 2)));
    open();
    EXPECT_EQ(titles(store->projectTasks(home.id)), (QStringList{"A", "B"}));
}

}  // namespace
}  // namespace qiro
