// Renaming labels by key, merging into existing labels, and the canonical pass
// that leaves every label listed once in one written form.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class LabelEditTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));

    QUuid labelled(const QStringList& labels) {
        TaskItem t = task(home, labels.join(QLatin1Char(',')));
        t.setLabels(labels);
        return addTask(t);
    }
};

struct RenameCase {
    const char* name;
    QStringList list;
    QList<QStringList> tasks;
    QString from;
    QString to;
    QStringList expectedList;
    QList<QStringList> expectedTasks;
};

class RenameTest : public LabelEditTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, RenamesEverywhere) {
    const RenameCase& c = GetParam();
    doc.labels = c.list;
    QList<QUuid> ids;
    for (const QStringList& labels : c.tasks)
        ids.append(labelled(labels));
    open();
    EXPECT_TRUE(store->editLabel(c.from, c.to));
    EXPECT_EQ(snap().labels, c.expectedList);
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(stored(ids[i]).labels(), c.expectedTasks[i]) << "task " << i;
    EXPECT_TRUE(indexIsFresh());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenameTest,
    ::testing::Values(
        RenameCase{"caseOnly", {"home"}, {{"home"}}, "home", "Home", {"Home"}, {{"Home"}}},
        RenameCase{"oldMatchedByKey", {"home"}, {{"home"}}, "HOME", "Home", {"Home"}, {{"Home"}}},
        RenameCase{"mergeIntoExisting",
                   {"home", "errand"},
                   {{"errand"}, {"home", "errand"}},
                   "errand",
                   "Home",
                   {"home"},
                   {{"home"}, {"home"}}},
        RenameCase{"mergeKeepsFirstPlaceAndForm", {"a", "b", "c"}, {}, "a", "C", {"c", "b"}, {}},
        RenameCase{
            "wordsJoined", {"errand"}, {{"errand"}}, "errand", "  next   week  ", {"next_week"}, {{"next_week"}}},
        RenameCase{"untouchedLabelsBecomeCanonical",
                   {"errand"},
                   {{"big project"}},
                   "errand",
                   "chore",
                   {"chore", "big_project"},
                   {{"big_project"}}},
        RenameCase{"accentsStayDistinct", {"cafe", "café"}, {{"café"}}, "cafe", "tea", {"tea", "café"}, {{"café"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelEditTest, RefusalsChangeNothing) {
    doc.labels = {QStringLiteral("home")};
    const QUuid id = labelled({QStringLiteral("home")});
    open();
    const Mark start = mark();
    EXPECT_FALSE(store->editLabel(QStringLiteral("home"), QStringLiteral("  \t ")));
    EXPECT_FALSE(store->editLabel(QStringLiteral("nowhere"), QStringLiteral("kept")));
    expectUnchanged(start);
    EXPECT_EQ(stored(id).labels(), QStringList{QStringLiteral("home")});
}

TEST_F(LabelEditTest, ARenameMakesTwoChangesPlusOnePerTaskTouched) {
    doc.labels = {QStringLiteral("home")};
    labelled({QStringLiteral("home")});
    labelled({QStringLiteral("home")});
    labelled({QStringLiteral("other")});
    open();
    const Mark start = mark();
    EXPECT_TRUE(store->editLabel(QStringLiteral("home"), QStringLiteral("house")));
    EXPECT_EQ(store->revision(), start.revision + 4);
    EXPECT_EQ(saves, start.saves + 1);
}

}  // namespace
}  // namespace qiro::taskstest
