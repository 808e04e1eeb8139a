// Project queries and the name rules: validation messages, free names, the
// sorted project lists, open-task counts and descendants.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

const QString kEnter = QStringLiteral("Enter a project name.");
const QString kReserved = QStringLiteral("Inbox is reserved. Choose another name.");
const QString kTaken = QStringLiteral("A project already has that name. Choose another name.");

class ProjectNamesTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"), std::nullopt, 2);
    Project work = project(QStringLiteral("Work"), std::nullopt, 1);
    Project old = archived(project(QStringLiteral("Old"), std::nullopt, 0));
    Project untitled = project(QStringLiteral("Untitled project"), std::nullopt, 3);

    void SetUp() override {
        doc.projects = {home, work, old, untitled};
        open();
    }
};

TEST_F(ProjectNamesTest, ValidationGivesTheFirstRuleThatFires) {
    struct Case {
        const char* name;
        QString proposed;
        std::optional<QUuid> renaming;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"blank", QStringLiteral("  \n\t "), std::nullopt, kEnter},
        {"inbox with blanks", QStringLiteral("  inbox "), std::nullopt, kReserved},
        {"inbox upper case", QStringLiteral("INBOX"), std::nullopt, kReserved},
        {"other project any case", QStringLiteral(" work "), std::nullopt, kTaken},
        {"archived project's name", QStringLiteral("OLD"), std::nullopt, kTaken},
        {"own name in another case", QStringLiteral("HOME"), home.id, std::nullopt},
        {"accents still count", QStringLiteral("Hóme"), std::nullopt, std::nullopt},
        {"free", QStringLiteral("Garden"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store->validateProjectName(c.proposed, c.renaming), c.expected) << c.name;
}

TEST_F(ProjectNamesTest, FreeNamesCountFromTheBaseName) {
    store->addProject(QStringLiteral("Home (2)"), ProjectColor::sage);
    store->addProject(QStringLiteral("untitled project (2)"), ProjectColor::sage);
    struct Case {
        const char* name;
        QString requested;
        QString expected;
    };
    const Case cases[] = {
        {"free name trimmed", QStringLiteral("  Garden "), QStringLiteral("Garden")},
        {"taken twice", QStringLiteral(" Home "), QStringLiteral("Home (3)")},
        {"blank", QStringLiteral("   "), QStringLiteral("Untitled project (3)")},
        {"reserved", QStringLiteral("Inbox"), QStringLiteral("Inbox (2)")},
        {"a suffixed name taken", QStringLiteral("Home (2)"), QStringLiteral("Home (2) (2)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store->uniqueProjectName(c.requested), c.expected) << c.name;
}

TEST_F(ProjectNamesTest, ListsSortByChildOrderKeepingStoredOrderOnTies) {
    Project tie = project(QStringLiteral("Tie"), std::nullopt, 1);
    doc.projects.append(tie);
    store.reset();
    open();
    // The Inbox was added by opening with key 0, before every other project.
    EXPECT_EQ(names(store->activeProjects()),
              (QStringList{"Inbox", "Work", "Tie", "Home", "Untitled project"}));
    EXPECT_EQ(names(store->userProjects()), (QStringList{"Work", "Tie", "Home", "Untitled project"}));
    EXPECT_EQ(names(store->archivedProjects()), QStringList{"Old"});
}

TEST_F(ProjectNamesTest, AnArchivedInboxStaysActive) {
    store->updateProject(store->inbox().id, [](Project& p) { p.archived = true; });
    EXPECT_TRUE(names(store->activeProjects()).contains(QStringLiteral("Inbox")));
    EXPECT_FALSE(names(store->archivedProjects()).contains(QStringLiteral("Inbox")));
    EXPECT_FALSE(store->isProjectArchived(store->inbox().id));
}

TEST_F(ProjectNamesTest, TaskCountCountsOpenTasksAtAnyDepth) {
    TaskItem parent = task(home.id, QStringLiteral("Parent"));
    TaskItem child = task(home.id, QStringLiteral("Child"), parent.id());
    TaskItem done = completed(task(home.id, QStringLiteral("Done")), at(2025, 3, 2));
    doc.tasks = {parent, child, done};
    store.reset();
    open();
    EXPECT_EQ(store->projectTaskCount(home.id), 2);
    EXPECT_EQ(store->projectTaskCount(work.id), 0);
    EXPECT_EQ(store->projectTaskCount(QUuid::createUuid()), 0);
    store->complete(child.id());
    EXPECT_EQ(store->projectTaskCount(home.id), 1);
}

TEST_F(ProjectNamesTest, DescendantsIncludeTheProjectItself) {
    Project child = store->addProject(QStringLiteral("Child"), ProjectColor::rose, home.id);
    Project grandchild = store->addProject(QStringLiteral("Grandchild"), ProjectColor::rose, child.id);
    EXPECT_EQ(store->descendantProjectIDs(home.id), (QSet<QUuid>{home.id, child.id, grandchild.id}));
    EXPECT_EQ(store->descendantProjectIDs(work.id), QSet<QUuid>{work.id});
}

}  // namespace
}  // namespace qiro
