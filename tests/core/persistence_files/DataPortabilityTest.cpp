// Reading a chosen export or backup, and turning a document into copies.

#include "FilesTestSupport.h"
#include "support/SnapshotCompare.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Rules/ProjectTree.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.userMessage();
    }
    return {};
}

TEST(DataPortabilityRead, RefusesWhatIsNoDocumentWithOneSentence) {
    const char* unsupported[] = {
        "[1,2]",
        "{\"version\":0,\"projects\":[],\"tasks\":[]}",
        "{\"version\":6,\"projects\":[],\"tasks\":[]}",
        "{\"version\":2.5,\"projects\":[],\"tasks\":[]}",
        "{\"version\":\"5\",\"projects\":[],\"tasks\":[]}",
        "{\"version\":5,\"tasks\":[]}",
        "{\"version\":5,\"projects\":[]}",
        "not json at all",
        "",
    };
    for (const char* bytes : unsupported) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(messageOf([&] { DataPortability::read(bytes); }), PortabilityError::kUnsupportedFile);
    }
}

TEST(DataPortabilityRead, ChecksPassThenTheDecoderDecides) {
    // "tasks" null passes the checks; the keyed reader takes it for no tasks.
    EXPECT_TRUE(DataPortability::read("{\"version\":1,\"projects\":[],\"tasks\":null}").tasks.isEmpty());
    EXPECT_THROW(DataPortability::read("{\"version\":1,\"projects\":[],\"tasks\":7}"), Error);
    EXPECT_EQ(DataPortability::read("{\"version\":1,\"projects\":[],\"tasks\":[]}").tasks.size(), 0);
    const Snapshot s = fullSnapshot();
    EXPECT_PRED_FORMAT2(test::sameSnapshot, DataPortability::read(StoreFormat::encode(s)), s);
}

TEST(DataPortabilityRead, ALoopOfParentsIsRefusedWithTheProjectListsSentence) {
    Snapshot s = fullSnapshot();
    s.projects[1].parentID = s.projects[2].id;  // Work under Errands under Work
    EXPECT_THROW(DataPortability::read(StoreFormat::encode(s)), ProjectListError);
}

TEST(ImportCopies, EveryRecordArrivesAsACopyWithFreshIdsAndNoCalendarPlacements) {
    const Snapshot document = fullSnapshot();
    const DataPortability::Copies result = DataPortability::importCopies(document);
    const Snapshot& copies = result.snapshot;
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    ASSERT_EQ(copies.projects.size(), document.projects.size());
    ASSERT_EQ(copies.tasks.size(), document.tasks.size());
    EXPECT_EQ(copies.sections.size(), document.sections.size());
    EXPECT_EQ(copies.comments.size(), document.comments.size());
    EXPECT_EQ(copies.reminders.size(), document.reminders.size());
    EXPECT_EQ(copies.completions.size(), document.completions.size());
    EXPECT_TRUE(copies.dayBlocks.isEmpty());
    EXPECT_EQ(copies.labels, document.labels);
    EXPECT_EQ(copies.aboutMe, document.aboutMe);

    QSet<QUuid> oldIDs;
    for (const Project& p : document.projects) oldIDs.insert(p.id);
    for (const TaskItem& t : document.tasks) oldIDs.insert(t.id());
    for (qsizetype i = 0; i < copies.projects.size(); ++i) {
        EXPECT_FALSE(oldIDs.contains(copies.projects[i].id));
        EXPECT_FALSE(copies.projects[i].isInbox);
        EXPECT_EQ(copies.projects[i].name, document.projects[i].name + QStringLiteral(" (imported)"));
    }
    EXPECT_EQ(copies.projects[2].parentID, copies.projects[1].id);  // the sub-project under its parent's copy
    // Every reference follows the fresh ids.
    const TaskItem& rich = copies.tasks[1];
    const TaskItem& child = copies.tasks[2];
    EXPECT_FALSE(oldIDs.contains(rich.id()));
    EXPECT_EQ(rich.projectID(), copies.projects[1].id);
    EXPECT_EQ(rich.sectionID(), copies.sections[0].id);
    EXPECT_EQ(child.parentID(), rich.id());
    EXPECT_EQ(copies.comments[0].taskID, rich.id());
    EXPECT_EQ(copies.reminders[1].taskID, child.id());
    EXPECT_EQ(copies.completions[0].taskID, child.id());
    EXPECT_EQ(copies.reminderSettings.excludedTaskIDs, QSet<QUuid>{copies.tasks[0].id()});
    // A working task arrives open and without its run; a completed one stays done.
    EXPECT_EQ(rich.status(), TaskStatus::open);
    EXPECT_FALSE(rich.directRun());
    EXPECT_EQ(child.status(), TaskStatus::done);
    EXPECT_EQ(copies.tasks[0].content(), document.tasks[0].content());
    // Copies share nothing with the file's tasks (copy on write).
    EXPECT_TRUE(document.tasks[1].directRun());
}

TEST(ImportCopies, TwoImportsOfOneFileAreIndependent) {
    const Snapshot document = fullSnapshot();
    const Snapshot a = DataPortability::importCopies(document).snapshot;
    const Snapshot b = DataPortability::importCopies(document).snapshot;
    EXPECT_NE(a.tasks[0].id(), b.tasks[0].id());
    EXPECT_NE(a.projects[0].id, b.projects[0].id);
}

TEST(ImportCopies, InconsistentFilesAreRefusedWhole) {
    struct Case {
        const char* name;
        std::function<void(Snapshot&)> edit;
        QString message;  // empty: the project list's own error
    };
    const Case cases[] = {
        {"two tasks with one id", [](Snapshot& s) { s.tasks[1].setId(s.tasks[0].id()); },
         PortabilityError::kBrokenReferences},
        {"two sections with one id", [](Snapshot& s) { s.sections[1].id = s.sections[0].id; },
         PortabilityError::kBrokenReferences},
        {"a section of no project", [](Snapshot& s) { s.sections[0].projectID = QUuid::createUuid(); },
         PortabilityError::kBrokenReferences},
        {"a comment of no task", [](Snapshot& s) { s.comments[0].taskID = QUuid::createUuid(); },
         PortabilityError::kBrokenReferences},
        {"a reminder of no task", [](Snapshot& s) { s.reminders[0].taskID = QUuid::createUuid(); },
         PortabilityError::kBrokenReferences},
        {"a task of no project", [](Snapshot& s) { s.tasks[3].setProjectID(QUuid::createUuid()); },
         PortabilityError::kBrokenReferences},
        {"a subtask of a missing task", [](Snapshot& s) { s.tasks[2].setParentID(QUuid::createUuid()); },
         PortabilityError::kBrokenReferences},
        {"a task in a missing section", [](Snapshot& s) { s.tasks[1].setSectionID(QUuid::createUuid()); },
         PortabilityError::kBrokenReferences},
        {"a file of tasks and no projects", [](Snapshot& s) { s.projects.clear(), s.sections.clear(); },
         PortabilityError::kBrokenReferences},
        {"a task that is its own parent", [](Snapshot& s) { s.tasks[1].setParentID(s.tasks[1].id()); },
         PortabilityError::kParentCycle},
        {"two tasks parent of each other", [](Snapshot& s) { s.tasks[1].setParentID(s.tasks[2].id()); },
         PortabilityError::kParentCycle},
        {"a loop across two projects",
         [](Snapshot& s) {
             s.tasks[0].setParentID(s.tasks[3].id());
             s.tasks[3].setParentID(s.tasks[0].id());
         },
         PortabilityError::kParentCycle},
        {"two projects with one id", [](Snapshot& s) { s.projects[2].id = s.projects[1].id; }, {}},
        {"a project under a missing project", [](Snapshot& s) { s.projects[2].parentID = QUuid::createUuid(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot document = fullSnapshot();
        c.edit(document);
        if (c.message.isEmpty())
            EXPECT_THROW(DataPortability::importCopies(document), ProjectListError);
        else
            EXPECT_EQ(messageOf([&] { DataPortability::importCopies(document); }), c.message);
    }
}

TEST(ImportCopies, SectionsAndParentsOutsideTheTasksProjectAreDropped) {
    Snapshot document = fullSnapshot();
    document.tasks[0].setSectionID(document.sections[0].id);  // an Inbox task in a Work section
    document.tasks[3].setParentID(document.tasks[1].id());    // an Errands task under a Work task
    const DataPortability::Copies result = DataPortability::importCopies(document);
    EXPECT_FALSE(result.snapshot.tasks[0].sectionID());
    EXPECT_FALSE(result.snapshot.tasks[3].parentID());
    EXPECT_EQ(result.snapshot.tasks[2].parentID(), result.snapshot.tasks[1].id());  // a sound link stays
    EXPECT_EQ(result.warnings.size(), 2);
}

TEST(ImportCopies, AboutMeBriefsAndSectionNamesObeyTheStoresRules) {
    Snapshot document = fullSnapshot();
    document.aboutMe = QString(10, QLatin1Char(' ')) + QString(600, QLatin1Char('a'));
    document.projects[1].brief = QString(9000, QLatin1Char('b'));
    document.projects[2].brief = QStringLiteral("   ");
    document.sections[1].name = QStringLiteral("later");  // same project, same name but for case
    const Snapshot copies = DataPortability::importCopies(document).snapshot;
    EXPECT_EQ(copies.aboutMe, QString(490, QLatin1Char('a')));
    EXPECT_EQ(text::graphemeCount(*copies.projects[1].brief), 8000);
    EXPECT_FALSE(copies.projects[2].brief);
    EXPECT_EQ(copies.sections[0].name, QStringLiteral("Later"));
    EXPECT_EQ(copies.sections[1].name, QStringLiteral("later (2)"));
}

TEST(ImportCopies, CompletionsFallBackToFreshOrFirstProjectIds) {
    Snapshot document = fullSnapshot();
    document.completions[0].taskID = QUuid::createUuid();
    document.completions[0].projectID = QUuid::createUuid();
    const Snapshot copies = DataPortability::importCopies(document).snapshot;
    EXPECT_EQ(copies.completions[0].projectID, copies.projects[0].id);
    for (const TaskItem& t : copies.tasks) EXPECT_NE(copies.completions[0].taskID, t.id());

    Snapshot empty;
    empty.completions = document.completions;
    const Snapshot lone = DataPortability::importCopies(empty).snapshot;
    EXPECT_FALSE(lone.completions[0].projectID.isNull());
    EXPECT_TRUE(DataPortability::importCopies(Snapshot{}).snapshot.tasks.isEmpty());
}

TEST(ImportCopies, AnInboxThatHoldsNothingArrivesAsNothing) {
    struct Case {
        const char* name;
        std::function<void(Snapshot&)> edit;  // on a file whose Inbox holds nothing
        bool inboxCopied;
    };
    const Case cases[] = {
        {"empty", [](Snapshot&) {}, false},
        {"with a task", [](Snapshot& s) { s.tasks.last().setProjectID(Project::inboxID()); }, true},
        {"with a section", [](Snapshot& s) { s.sections[1].projectID = Project::inboxID(); }, true},
        {"with a sub-project", [](Snapshot& s) { s.projects[2].parentID = Project::inboxID(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot document = fullSnapshot();
        document.tasks[0].setProjectID(document.projects[1].id);  // "Buy milk", the Inbox's only task
        document.completions[0].projectID = Project::inboxID();
        c.edit(document);
        const Snapshot copies = DataPortability::importCopies(document).snapshot;
        QStringList names;
        for (const Project& p : copies.projects) names << p.name;
        EXPECT_EQ(names.contains(QStringLiteral("Inbox (imported)")), c.inboxCopied) << names.join(", ").toStdString();
        EXPECT_EQ(copies.projects.size(), document.projects.size() - (c.inboxCopied ? 0 : 1));
        // The Inbox's history stays with an Inbox: the copy, or the store's own.
        const QUuid inboxCopy = c.inboxCopied ? copies.projects[0].id : Project::inboxID();
        EXPECT_EQ(copies.completions[0].projectID, inboxCopy);
    }
}

TEST(ImportCopies, AnExcludedIdOfNoTaskIsDropped) {
    Snapshot document = fullSnapshot();
    document.reminderSettings.excludedTaskIDs.insert(QUuid::createUuid());
    EXPECT_EQ(DataPortability::importCopies(document).snapshot.reminderSettings.excludedTaskIDs.size(), 1);
}

}  // namespace
}  // namespace qiro
