// The field line and the title line: parsing context, field-by-field edits
// with the kinds that could not be applied, and title edits whose field words
// leave the title exactly when they were applied. Now is Friday 14 March 2025,
// 09:00 in Berlin.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

using Kind = QuickAddToken::Kind;

class FieldLineTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));
    QUuid kitchen = addSection(home, QStringLiteral("Kitchen"));

    // Fills a whole day of the plan so nothing more can be placed on it.
    void fillDay(Instant day) {
        doc.dayBlocks.append(DayBlock(QUuid::createUuid(), day, DaySpan{480, 1080},
                                      DayBlock::Kind::ghost(QStringLiteral("busy"))));
    }
    QuickAddResult parseLine(const QUuid& id, const QString& line) {
        return store->parseFieldLine(line, store->fieldContext(stored(id).projectID()));
    }
    Store::TokenKinds edit(const QUuid& id, const QString& from, const QString& to) {
        return store->applyFieldEdit(id, parseLine(id, from), parseLine(id, to));
    }
};

TEST_F(FieldLineTest, TheContextNamesSectionsByLowerCaseProjectAndTheCurrentProject) {
    ProjectSection shelved = section(home, QStringLiteral("Shelved"));
    shelved.archived = true;
    doc.sections.append(shelved);
    open();
    const Store::FieldContext context = store->fieldContext(home);
    EXPECT_EQ(context.project, QStringLiteral("Home"));
    EXPECT_EQ(context.sections.value(QStringLiteral("home")), QStringList{QStringLiteral("Kitchen")});
    EXPECT_TRUE(context.projects.contains(QStringLiteral("Home")));
    EXPECT_EQ(store->fieldContext(QUuid::createUuid()).project, store->inbox().name)
        << "a deleted project's task edits in the Inbox's context";
    EXPECT_TRUE(store->quickAddSections(QStringLiteral("Buy milk")).isEmpty());
    EXPECT_EQ(store->quickAddSections(QStringLiteral("Buy milk /Shop")), store->fieldContext().sections);
}

TEST_F(FieldLineTest, TheFieldLineReadsBackAsTheSameFields) {
    TaskItem t = due(task(home, QStringLiteral("t")), at(2025, 3, 15, 9, 0), true, QStringLiteral("tomorrow 9am"));
    t.setPriority(Priority::p2);
    t.setLabels({QStringLiteral("errand")});
    const QUuid id = addTask(t);
    doc.reminders.append(Reminder(QUuid::createUuid(), id, Reminder::Kind::relative(15)));
    open();
    const QString line = store->fieldLine(id);
    const QuickAddResult parsed = parseLine(id, line);
    EXPECT_EQ(FieldWords::Fields(parsed, store->quickAddParser().dateParser), *store->fieldWords(id))
        << line.toStdString();
    EXPECT_TRUE(store->fieldLine(QUuid::createUuid()).isEmpty());
    EXPECT_FALSE(store->fieldWords(QUuid::createUuid()));
}

TEST_F(FieldLineTest, DroppingWordsClearsTheirFields) {
    TaskItem t = due(task(home, QStringLiteral("t")), at(2025, 3, 15), false, QStringLiteral("tomorrow"));
    t.setPriority(Priority::p2);
    t.setLabels({QStringLiteral("errand")});
    const QUuid id = addTask(t);
    open();
    EXPECT_TRUE(edit(id, QStringLiteral("tomorrow p2 @errand"), QStringLiteral("p2 @errand")).isEmpty());
    EXPECT_FALSE(stored(id).due());
    EXPECT_TRUE(edit(id, QStringLiteral("p2 @errand"), QStringLiteral("@errand")).isEmpty());
    EXPECT_EQ(stored(id).priority(), Priority::p4);
    EXPECT_EQ(stored(id).labels(), QStringList{QStringLiteral("errand")}) << "nothing else removed";
}

TEST_F(FieldLineTest, ARefusedDueIsReportedAndTheOtherFieldsStillApply) {
    const QUuid id = addTask(due(task(home, QStringLiteral("t")), at(2025, 3, 14), false, QStringLiteral("today")));
    for (const Instant day : {at(2025, 3, 14), at(2025, 3, 17)})
        doc.dayBlocks.append(DayBlock(QUuid::createUuid(), day, DaySpan{540, 600}, DayBlock::Kind::task(id)));
    open();
    const Store::TokenKinds failed = edit(id, QStringLiteral("today"), QStringLiteral("mar 20 p1"));
    EXPECT_EQ(failed, Store::TokenKinds{Kind::date}) << "two blocks would meet on the new day";
    EXPECT_EQ(stored(id).due()->date, at(2025, 3, 14));
    EXPECT_EQ(stored(id).priority(), Priority::p1);
}

TEST_F(FieldLineTest, SectionWordsMoveTheTaskAndTheirAbsenceKeepsItsSection) {
    TaskItem t = task(home, QStringLiteral("t"));
    t.setSectionID(kitchen);
    const QUuid id = addTask(t);
    open();
    QuickAddResult named;
    named.projectName = QStringLiteral("Home");
    named.sectionName = QStringLiteral("Kitchen");
    QuickAddResult projectOnly = named;
    projectOnly.sectionName.reset();
    store->applyFieldEdit(id, named, projectOnly);
    EXPECT_EQ(stored(id).sectionID(), kitchen) << "dropping the words keeps the section";
    QuickAddResult missing = named;
    missing.sectionName = QStringLiteral("Garage");
    store->applyFieldEdit(id, projectOnly, missing);
    EXPECT_FALSE(stored(id).sectionID()) << "a section the project lacks takes the task out";
    store->applyFieldEdit(id, missing, parseLine(id, QStringLiteral("#Home /kitchen")));
    EXPECT_EQ(stored(id).sectionID(), kitchen) << "section words match ignoring case";
}

class TitleLineTest : public FieldLineTest {};

TEST_F(TitleLineTest, PlainWordsOnlyChangeTheTitle) {
    const QUuid id = addTask(due(task(home, QStringLiteral("old")), at(2025, 3, 20), false, QStringLiteral("mar 20")));
    open();
    store->editTitle(id, QStringLiteral("Call the bank"));
    EXPECT_EQ(stored(id).content(), QStringLiteral("Call the bank"));
    EXPECT_EQ(stored(id).due()->date, at(2025, 3, 20)) << "a title without date words keeps the due";
}

TEST_F(TitleLineTest, ALineOfFieldWordsOnlyChangesNothing) {
    const QUuid id = addTask(home, QStringLiteral("old"));
    open();
    const Mark start = mark();
    store->editTitle(id, QStringLiteral("p1 tomorrow @errand"));
    expectUnchanged(start);
    store->editTitle(QUuid::createUuid(), QStringLiteral("anything"));
    expectUnchanged(start);
}

// Regression: applied field words used to be kept in the title (the words of
// the applied kinds were marked literal), so "Call Mom monday" kept "monday".
TEST_F(TitleLineTest, AppliedFieldWordsLeaveTheTitle) {
    const QUuid id = addTask(home, QStringLiteral("Call"));
    open();
    store->editTitle(id, QStringLiteral("Call Mom monday p1 @family"));
    const TaskItem t = stored(id);
    EXPECT_EQ(t.content(), QStringLiteral("Call Mom"));
    EXPECT_EQ(t.due()->date, at(2025, 3, 17));
    EXPECT_EQ(t.priority(), Priority::p1);
    EXPECT_EQ(t.labels(), QStringList{QStringLiteral("family")});
}

TEST_F(TitleLineTest, WordsOfAFieldThatCouldNotBeAppliedStayInTheTitle) {
    const QUuid id =
        addTask(due(task(home, QStringLiteral("Call")), at(2025, 3, 15), false, QStringLiteral("tomorrow")));
    fillDay(at(2025, 3, 15));
    open();
    store->editTitle(id, QStringLiteral("Call Mom p1 for 60 min"));
    EXPECT_EQ(stored(id).content(), QStringLiteral("Call Mom for 60 min"));
    EXPECT_EQ(stored(id).priority(), Priority::p1) << "the other fields are applied";
    EXPECT_FALSE(store->duration(id));
}

TEST_F(TitleLineTest, LabelsAreOnlyAddedAndMatchIgnoringCase) {
    TaskItem t = task(home, QStringLiteral("t"));
    t.setLabels({QStringLiteral("home")});
    const QUuid id = addTask(t);
    doc.labels = {QStringLiteral("home")};
    open();
    store->editTitle(id, QStringLiteral("Tidy @Home"));
    EXPECT_EQ(stored(id).labels(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(stored(id).content(), QStringLiteral("Tidy"));
    store->editTitle(id, QStringLiteral("Tidy @Errand"));
    EXPECT_EQ(stored(id).labels(), (QStringList{QStringLiteral("home"), QStringLiteral("Errand")}));
}

TEST_F(TitleLineTest, ANewProjectIsCreatedAndTheSubtreeMovesWithTheTask) {
    const QUuid id = addTask(home, QStringLiteral("Plan"));
    const QUuid sub = addTask(home, QStringLiteral("step"), id);
    open();
    store->editTitle(id, QStringLiteral("Plan trip #Travel"));
    const TaskItem t = stored(id);
    const std::optional<Project> travel = store->project(t.projectID());
    ASSERT_TRUE(travel);
    EXPECT_EQ(travel->name, QStringLiteral("Travel"));
    EXPECT_EQ(travel->color, ProjectColor::slate);
    EXPECT_EQ(t.content(), QStringLiteral("Plan trip"));
    EXPECT_EQ(stored(sub).projectID(), travel->id);
    EXPECT_TRUE(treesHoldTogether());

    const qsizetype projects = snap().projects.size();
    store->editTitle(id, QStringLiteral("Plan trip #home"));
    EXPECT_EQ(stored(id).projectID(), home) << "another letter case finds the project";
    EXPECT_EQ(snap().projects.size(), projects) << "and creates none";
}

}  // namespace
}  // namespace qiro::taskstest
