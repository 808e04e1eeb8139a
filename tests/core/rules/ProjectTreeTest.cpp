#include "QiroCore/Rules/ProjectTree.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using Defect = ProjectListError::Defect;

QList<QUuid> rowIDs(const ProjectTree& tree) {
    QList<QUuid> out;
    for (const ProjectTree::Row& r : tree.rows())
        out.append(r.id());
    return out;
}

QList<std::int64_t> depths(const ProjectTree& tree) {
    QList<std::int64_t> out;
    for (const ProjectTree::Row& r : tree.rows())
        out.append(r.depth);
    return out;
}

Project inbox(int n) { return Project(uid(n), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false); }

std::optional<Defect> defectOf(const QList<Project>& list) {
    try {
        ProjectTree::validate(list);
    } catch (const ProjectListError& e) {
        EXPECT_FALSE(e.userMessage().isEmpty());
        return e.defect();
    }
    return std::nullopt;
}

}  // namespace

TEST(ProjectTree, EmptyListGivesNothingAndPassesEveryCheck) {
    QList<Project> none;
    EXPECT_TRUE(ProjectTree(none, true).rows().isEmpty());
    EXPECT_EQ(defectOf(none), std::nullopt);
    ProjectTree::repair(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(ProjectTree::descendantIDs(uid(1), none), QSet<QUuid>{uid(1)});
}

TEST(ProjectTree, RowsArePreOrderWithSiblingsByChildOrderAndTiesInInputOrder) {
    // The child is listed before its parent; 3 and 4 tie on childOrder.
    const QList<Project> list{
        project(5, "Child of 2", 1, uid(2)), project(4, "Tie B", 2), project(2, "Parent", 1),
        project(3, "Tie A", 2),             project(6, "Grandchild", 0, uid(5)),
    };
    const ProjectTree tree(list, false);
    EXPECT_EQ(rowIDs(tree), uids({2, 5, 6, 4, 3}));
    EXPECT_EQ(depths(tree), (QList<std::int64_t>{0, 1, 2, 0, 0}));
    EXPECT_TRUE(tree.rows()[0].hasChildren);
    EXPECT_TRUE(tree.rows()[1].hasChildren);
    EXPECT_FALSE(tree.rows()[2].hasChildren);
}

TEST(ProjectTree, MissingParentMakesARootThatTheCheckRejectsAndTheRepairClears) {
    QList<Project> list{project(1, "Orphan", 0, uid(99))};
    const ProjectTree tree(list, false);
    ASSERT_EQ(tree.rows().size(), 1);
    EXPECT_EQ(tree.rows()[0].depth, 0);
    EXPECT_EQ(defectOf(list), Defect::missingParent);
    ProjectTree::repair(list);
    EXPECT_EQ(list[0].parentID, std::nullopt);
    EXPECT_EQ(defectOf(list), std::nullopt);
}

TEST(ProjectTree, TwoProjectsNamingEachOtherAreLeftOutAndTheSmallerIDLosesItsLink) {
    // 7 hangs below the loop; 1 is an ordinary root.
    QList<Project> list{project(3, "B", 0, uid(2)), project(2, "A", 0, uid(3)), project(7, "Below", 0, uid(2)),
                        project(1, "Root", 0)};
    EXPECT_EQ(rowIDs(ProjectTree(list, false)), uids({1}));
    EXPECT_EQ(defectOf(list), Defect::parentLoop);
    EXPECT_EQ(ProjectTree::descendantIDs(uid(2), list), (QSet<QUuid>{uid(2), uid(3), uid(7)}));
    EXPECT_EQ(ProjectTree::descendantIDs(uid(3), list), (QSet<QUuid>{uid(2), uid(3), uid(7)}));

    ProjectTree::repair(list);
    EXPECT_EQ(list[1].parentID, std::nullopt);  // uid(2) has the smaller text
    EXPECT_EQ(list[0].parentID, uid(2));
    EXPECT_EQ(defectOf(list), std::nullopt);
    EXPECT_EQ(rowIDs(ProjectTree(list, false)), uids({2, 3, 7, 1}));
}

TEST(ProjectTree, SelfParentIsLeftOutRejectedAndRepaired) {
    QList<Project> list{project(4, "Self", 0, uid(4))};
    EXPECT_TRUE(ProjectTree(list, false).rows().isEmpty());
    EXPECT_EQ(defectOf(list), Defect::parentLoop);
    EXPECT_EQ(ProjectTree::descendantIDs(uid(4), list), QSet<QUuid>{uid(4)});
    ProjectTree::repair(list);
    EXPECT_EQ(list[0].parentID, std::nullopt);
}

TEST(ProjectTree, CollapsedParentHidesChildrenOnlyWhenAsked) {
    Project parent = project(1, "Parent", 0);
    parent.collapsed = true;
    Project open = project(3, "Open", 1);  // collapsed absent
    const QList<Project> list{parent, project(2, "Child", 0, uid(1)), open, project(4, "Open child", 0, uid(3))};

    const ProjectTree hiding(list, true);
    EXPECT_EQ(rowIDs(hiding), uids({1, 3, 4}));
    EXPECT_TRUE(hiding.rows()[0].hasChildren);
    EXPECT_EQ(rowIDs(ProjectTree(list, false)), uids({1, 2, 3, 4}));
}

TEST(ProjectTree, IndentLevelIsCappedAtFour) {
    const struct {
        std::int64_t depth, indent;
    } cases[] = {{0, 0}, {3, 3}, {4, 4}, {6, 4}};
    for (const auto& c : cases) {
        ProjectTree::Row row{project(1, "P"), c.depth, false};
        EXPECT_EQ(row.indentLevel(), c.indent) << "depth " << c.depth;
    }
}

TEST(ProjectTree, InboxLinksAreRejectedAndRepairedButStillShown) {
    const struct {
        const char* name;
        QList<Project> list;
        Defect defect;
        int mended;  // index whose parent the repair clears
    } cases[] = {
        {"inbox with a parent", {inbox(1), project(2, "P"), }, Defect::inboxWithParent, 0},
        {"project under the inbox", {inbox(1), project(2, "P", 0, uid(1))}, Defect::underInbox, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        if (c.defect == Defect::inboxWithParent)
            c.list[0].parentID = uid(2);
        EXPECT_EQ(ProjectTree(c.list, false).rows().size(), 2);
        const ProjectTree tree(c.list, false);
        EXPECT_EQ(tree.rows()[1].depth, 1);  // shown under its parent all the same
        EXPECT_EQ(defectOf(c.list), c.defect);
        ProjectTree::repair(c.list);
        EXPECT_EQ(c.list[c.mended].parentID, std::nullopt);
        EXPECT_EQ(defectOf(c.list), std::nullopt);
    }
}

TEST(ProjectTree, DuplicateIDsAreRejectedAndTheRepairChangesNothing) {
    QList<Project> list{project(1, "First", 0, uid(9)), project(1, "Second", 1), project(2, "Loop", 0, uid(2))};
    const QList<Project> before = list;
    EXPECT_EQ(defectOf(list), Defect::duplicateID);
    try {
        ProjectTree::repair(list);
        ADD_FAILURE() << "repair accepted a repeated id";
    } catch (const ProjectListError& e) {
        EXPECT_EQ(e.defect(), Defect::duplicateID);
    }
    EXPECT_EQ(list, before);
    EXPECT_EQ(rowIDs(ProjectTree(list, false)), uids({1}));
}

TEST(ProjectTree, ChecksRunInTheirOrderAlongEachChain) {
    // The first project's chain reaches a missing parent before the second one's loop.
    const QList<Project> missingFirst{project(1, "A", 0, uid(50)), project(2, "B", 0, uid(3)), project(3, "C", 0, uid(2))};
    EXPECT_EQ(defectOf(missingFirst), Defect::missingParent);
    const QList<Project> loopFirst{project(2, "B", 0, uid(3)), project(3, "C", 0, uid(2)), project(1, "A", 0, uid(50))};
    EXPECT_EQ(defectOf(loopFirst), Defect::parentLoop);
}

TEST(ProjectTree, RepairBreaksEveryLoopAtItsSmallestMemberAndKeepsSoundLinks) {
    // Loop 5 -> 6 -> 4 -> 5 with a tail 8 -> 5; and a sound chain 10 -> 11.
    QList<Project> list{project(8, "Tail", 0, uid(5)),  project(5, "L5", 0, uid(6)),  project(6, "L6", 0, uid(4)),
                        project(4, "L4", 0, uid(5)),    project(10, "C", 0, uid(11)), project(11, "Root", 0)};
    ProjectTree::repair(list);
    EXPECT_EQ(list[3].parentID, std::nullopt);  // uid(4) is the loop's smallest id
    EXPECT_EQ(list[1].parentID, uid(6));
    EXPECT_EQ(list[2].parentID, uid(4));
    EXPECT_EQ(list[0].parentID, uid(5));
    EXPECT_EQ(list[4].parentID, uid(11));
    EXPECT_EQ(defectOf(list), std::nullopt);

    QList<Project> again = list;
    ProjectTree::repair(again);
    EXPECT_EQ(again, list);  // a sound list is left alone
}

TEST(ProjectTree, DescendantsIncludeTheProjectItselfAndEveryLevelBelow) {
    const QList<Project> list{project(1, "Top"), project(2, "Mid", 0, uid(1)), project(3, "Leaf", 0, uid(2)),
                              project(4, "Other")};
    EXPECT_EQ(ProjectTree::descendantIDs(uid(1), list), (QSet<QUuid>{uid(1), uid(2), uid(3)}));
    EXPECT_EQ(ProjectTree::descendantIDs(uid(3), list), QSet<QUuid>{uid(3)});
    EXPECT_EQ(ProjectTree::descendantIDs(uid(77), list), QSet<QUuid>{uid(77)});
}

// A 100,000-deep chain must neither exhaust the call stack nor take quadratic time.
TEST(ProjectTree, AVeryDeepChainIsWalkedWithoutRecursion) {
    constexpr int kDepth = 100000;
    QList<Project> list;
    list.reserve(kDepth);
    for (int i = kDepth; i >= 1; --i)  // deepest first, so every walk is long
        list.append(project(i, QStringLiteral("P"), 0, i == 1 ? std::nullopt : std::optional(uid(i - 1))));

    const ProjectTree tree(list, false);
    ASSERT_EQ(tree.rows().size(), kDepth);
    EXPECT_EQ(tree.rows().last().depth, kDepth - 1);
    EXPECT_EQ(tree.rows().last().indentLevel(), 4);
    EXPECT_NO_THROW(ProjectTree::validate(list));
    EXPECT_EQ(ProjectTree::descendantIDs(uid(1), list).size(), kDepth);

    list.last().parentID = uid(kDepth);  // close the chain into one long loop
    EXPECT_EQ(defectOf(list), Defect::parentLoop);
    EXPECT_TRUE(ProjectTree(list, false).rows().isEmpty());
    ProjectTree::repair(list);
    EXPECT_EQ(list.last().parentID, std::nullopt);  // uid(1) is the smallest
    EXPECT_NO_THROW(ProjectTree::validate(list));
}

TEST(UuidHash, IdsThatDifferInFewPlacesSpreadOverTheHash) {
    // Ids that Qt's folding hash maps onto neighbouring values (one counter in
    // data2, and the same counter mirrored in data1) must not pile up.
    UuidSet ids;
    std::set<std::size_t> hashes;
    for (uint n = 0; n < 4096; ++n) {
        const QUuid a(0, static_cast<ushort>(n), 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
        const QUuid b(1, static_cast<ushort>(n ^ 1), 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
        ids.insert(a);
        ids.insert(b);
        hashes.insert(UuidHash{}(a) >> 48);  // the top bits alone already tell them apart
        hashes.insert(UuidHash{}(b) >> 48);
    }
    EXPECT_EQ(ids.size(), 8192u);
    EXPECT_GT(hashes.size(), 7000u);
}
