// The save transaction: row writes, the event log step and its numbering, and
// all-or-nothing behaviour.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreTransaction.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <thread>
#include <sqlite3.h>

namespace qiro {
namespace {

using testing::idFor;

// One row of the event table.
struct EventRow {
    std::int64_t seq = 0, step = 0;
    double at = 0;
    QString actor, kind, tbl;
    std::optional<QUuid> rowID, run;
    std::optional<QString> before, after;
    std::optional<std::int64_t> undoes;
};

class StoreSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = testing::sampleSnapshot(40);
        db->importSnapshot(base, calendar);
    }
    void save(const Snapshot& after) {
        db->transaction(base, after, Step::user(), calendar);
        base = after;
    }
    std::vector<EventRow> events(const std::string& where = "1") {
        std::vector<EventRow> out;
        Statement select = db->sql().prepare(
            "SELECT seq, step, at, actor, kind, tbl, row_id, before, after, run_id, undoes FROM event WHERE " + where +
            " ORDER BY seq");
        while (select.step())
            out.push_back({*select.columnInt(0), *select.columnInt(1), *select.columnReal(2), *select.columnText(3),
                           *select.columnText(4), *select.columnText(5), select.columnID(6), select.columnID(9),
                           select.columnText(7), select.columnText(8), select.columnInt(10)});
        return out;
    }
    // Counts the statements the connection runs while `body` runs.
    int statementsDuring(const std::function<void()>& body) {
        int count = 0;
        sqlite3_trace_v2(db->sql().handle(), SQLITE_TRACE_STMT,
                         [](unsigned, void* context, void*, void*) {
                             ++*static_cast<int*>(context);
                             return 0;
                         },
                         &count);
        body();
        sqlite3_trace_v2(db->sql().handle(), 0, nullptr, nullptr);
        return count;
    }

    testing::StoreFolder folder;
    std::shared_ptr<FixedClock> clock = testing::fixedClock();
    std::shared_ptr<StoreDatabase> db = testing::openStore(folder.storePath(), clock);
    CivilCalendar calendar = testing::berlin();
    Snapshot base;
};

TEST_F(StoreSaveTest, SavingAnEqualSnapshotRunsNoSqlAtAll) {
    EXPECT_EQ(statementsDuring([&] { save(testing::sampleSnapshot(40)); }), 0);
    EXPECT_EQ(testing::countRows(db->sql(), "event"), 1);
}

TEST_F(StoreSaveTest, OneTitleChangeWritesOneRowAndOneEvent) {
    Snapshot after = base;
    after.tasks[5].setContent(QStringLiteral("New title"));
    clock->set(Instant{testing::kNow + 60});
    save(after);
    const std::vector<EventRow> written = events("step > 1");
    ASSERT_EQ(written.size(), 1u);
    const EventRow& e = written[0];
    EXPECT_EQ(e.seq, 2);
    EXPECT_EQ(e.step, 2) << "the import was step 1";
    EXPECT_EQ(e.at, testing::kNow + 60);
    EXPECT_EQ(e.actor, QStringLiteral("user"));
    EXPECT_EQ(e.kind, QStringLiteral("update"));
    EXPECT_EQ(e.tbl, QStringLiteral("task"));
    EXPECT_EQ(e.rowID, base.tasks[5].id());
    EXPECT_FALSE(e.run.has_value());
    EXPECT_FALSE(e.undoes.has_value());
    EXPECT_EQ(e.before, QStringLiteral("{\"content\":\"") + testing::sampleSnapshot(40).tasks[5].content() + QStringLiteral("\"}"));
    EXPECT_EQ(e.after, QStringLiteral("{\"content\":\"New title\"}"));
    EXPECT_EQ(db->load(calendar), after);
}

TEST_F(StoreSaveTest, StepsAndSequenceNumbersContinueTheLog) {
    db->sql().exec("DELETE FROM event");
    for (int seq = 1; seq <= 40; ++seq)
        db->sql().exec(("INSERT INTO event(seq, step, at, actor, kind, tbl) VALUES(" + std::to_string(seq) + ", " +
                        std::to_string(1 + seq / 6) + ", 0, 'user', 'update', 'task')")
                           .c_str());
    Snapshot after = base;
    after.tasks[1].setContent(QStringLiteral("x"));
    after.tasks[2].setContent(QStringLiteral("y"));
    after.tasks[3].setContent(QStringLiteral("z"));
    save(after);
    const std::vector<EventRow> written = events("seq > 40");
    ASSERT_EQ(written.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(written[k].seq, 41 + k);
        EXPECT_EQ(written[k].step, 8);
        EXPECT_EQ(written[k].at, written[0].at);
    }
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT first_seq FROM sync_outbox WHERE entity='step'"), 41);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT last_seq FROM sync_outbox WHERE entity='step'"), 43);
}

TEST_F(StoreSaveTest, EmptyLogStartsAtStepOne) {
    testing::StoreFolder other;
    auto fresh = testing::openStore(other.storePath());
    Snapshot after;
    after.labels = {QStringLiteral("x")};
    fresh->transaction(Snapshot(), after, Step::user(), calendar);
    EXPECT_EQ(testing::queryInt(fresh->sql(), "SELECT seq FROM event"), 1);
    EXPECT_EQ(testing::queryInt(fresh->sql(), "SELECT step FROM event"), 1);
}

TEST_F(StoreSaveTest, EventKindsAndTheirJson) {
    Snapshot orderOnly = base;
    orderOnly.tasks[2].setChildOrder(1000.5);
    save(orderOnly);
    Snapshot retitled = base;
    retitled.tasks[2].update([](TaskFields& f) {
        f.childOrder = 1001;
        f.content = QStringLiteral("R");
    });
    save(retitled);
    Snapshot labelled = base;
    labelled.labels.append(QStringLiteral("new"));
    save(labelled);
    Snapshot aboutMe = base;
    aboutMe.aboutMe = QStringLiteral("Changed");
    save(aboutMe);
    Snapshot deleted = base;
    const TaskItem gone = deleted.tasks.takeAt(0);
    save(deleted);

    const std::vector<EventRow> all = events("step > 1");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].kind, QStringLiteral("order"));
    EXPECT_EQ(parseJson(all[0].before->toStdString()),
              Json::object({{"child_order", testing::sampleSnapshot(40).tasks[2].childOrder()}}));
    EXPECT_EQ(all[0].after, QStringLiteral("{\"child_order\":1000.5}"));
    EXPECT_EQ(all[1].kind, QStringLiteral("update"));
    EXPECT_EQ(all[1].after, QStringLiteral("{\"child_order\":1001.0,\"content\":\"R\"}"));
    EXPECT_EQ(all[2].kind, QStringLiteral("insert"));
    EXPECT_EQ(all[2].tbl, QStringLiteral("label"));
    EXPECT_FALSE(all[2].rowID.has_value());
    EXPECT_FALSE(all[2].before.has_value());
    EXPECT_EQ(all[2].after, QStringLiteral("{\"name\":\"new\"}"));
    EXPECT_EQ(all[3].kind, QStringLiteral("update"));
    EXPECT_EQ(all[3].tbl, QStringLiteral("meta"));
    EXPECT_FALSE(all[3].rowID.has_value());
    EXPECT_EQ(all[3].after, QStringLiteral("{\"key\":\"about_me\",\"value\":\"Changed\"}"));
    EXPECT_EQ(all[4].kind, QStringLiteral("delete"));
    EXPECT_EQ(all[4].rowID, gone.id());
    EXPECT_FALSE(all[4].after.has_value());
    const Json before = parseJson(all[4].before->toStdString());
    EXPECT_EQ(before.at("id"), uuidToJson(gone.id()));
    EXPECT_EQ(before.at("content"), gone.content().toStdString());
    EXPECT_FALSE(before.contains("parent_id")) << "null columns are left out";
    EXPECT_EQ(db->load(calendar), deleted);
}

TEST_F(StoreSaveTest, RowsStayInArrayOrderAfterAnInsertionInTheMiddle) {
    Snapshot after = base;
    after.tasks.insert(3, testing::sampleTask(900, base.projects[0].id, calendar));
    save(after);
    EXPECT_EQ(db->load(calendar).tasks, after.tasks);
}

TEST_F(StoreSaveTest, HundredTitleChangesReuseOneStatement) {
    Snapshot after = base;
    for (int i = 0; i < 40; ++i) after.tasks[i].setContent(QStringLiteral("t%1").arg(i));
    save(after);
    Statement& update = db->sql().cached(StoreDatabase::updateSQL(tables::task));
    EXPECT_EQ(sqlite3_stmt_status(update.handle(), SQLITE_STMTSTATUS_RUN, 0), 40);
}

TEST_F(StoreSaveTest, FailingEventInsertLeavesNoRowOfTheSave) {
    const QByteArray image = testing::readBytes(folder.storePath());
    db->sql().exec("CREATE TRIGGER refuse BEFORE INSERT ON event WHEN NEW.kind='update' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    Snapshot after = base;
    after.tasks.append(testing::sampleTask(901, base.projects[0].id, calendar));  // an insert goes first
    after.tasks[0].setContent(QStringLiteral("changed"));
    EXPECT_THROW(db->transaction(base, after, Step::user(), calendar), SQLiteError);
    EXPECT_EQ(db->load(calendar), base);
    EXPECT_EQ(testing::countRows(db->sql(), "event"), 1);
    EXPECT_EQ(testing::countRows(db->sql(), "sync_outbox"), 0);
}

// A save of thousands of changes commits into the WAL and leaves the copy into
// the store file to the next commit: nothing is lost meanwhile (another
// connection reads it all), and the connection's own checkpoint setting is back.
TEST_F(StoreSaveTest, BulkSaveLeavesItsCheckpointToTheNextCommit) {
    const std::optional<std::int64_t> pagesBefore = testing::queryInt(db->sql(), "PRAGMA wal_autocheckpoint");
    ASSERT_TRUE(pagesBefore.has_value());
    ASSERT_GT(*pagesBefore, 0);
    const qint64 fileBefore = QFileInfo(folder.storePath()).size();

    Snapshot after = base;
    for (int n = 0; n < 6'000; ++n) after.tasks.append(testing::sampleTask(1'000 + n, base.projects[0].id, calendar));
    save(after);
    EXPECT_EQ(testing::queryInt(db->sql(), "PRAGMA wal_autocheckpoint"), pagesBefore);
    EXPECT_EQ(QFileInfo(folder.storePath()).size(), fileBefore) << "the pages wait in the WAL";
    EXPECT_EQ(testing::openStore(folder.storePath(), clock)->load(calendar), after);

    Snapshot renamed = after;
    renamed.tasks[0].setContent(QStringLiteral("renamed"));
    save(renamed);
    EXPECT_GT(QFileInfo(folder.storePath()).size(), fileBefore + 1'000'000) << "the next commit copied them over";
    EXPECT_EQ(db->load(calendar), renamed);
}

// A save that adds many tasks (an import) is written in slices within its one
// transaction: the file and the log end as one ordinary step would leave
// them (every event of one step and one time, tasks in array order), the
// sync journal gets one entry per slice covering the events without a gap,
// and a failure in a later slice leaves nothing of the save.
TEST_F(StoreSaveTest, ALargeAppendIsOneStepWrittenInSlices) {
    Snapshot after = base;
    Project imported(idFor(7001), QStringLiteral("Imported"), ProjectColor::sage, 9, false, false);
    after.projects.append(imported);
    after.labels.append(QStringLiteral("imported_label"));
    for (int n = 0; n < 20'000; ++n) {
        TaskItem task = testing::sampleTask(10'000 + n, imported.id, calendar);
        task.setLabels({QStringLiteral("imported_label")});
        after.tasks.append(task);
        if (n % 1000 == 0)
            after.comments.append(Comment(idFor(40'000 + n), task.id(), QStringLiteral("kept"), Comment::Author::user,
                                          Instant{763000000}));
    }
    after.tasks[0].setContent(QStringLiteral("changed before"));
    const std::vector<Change> whole = db->changes(base, after, calendar);
    const qsizetype had = base.tasks.size();

    const std::int64_t seqBefore = *testing::queryInt(db->sql(), "SELECT max(seq) FROM event");
    {
        // A failure in the last slice takes the whole save back.
        db->sql().exec("CREATE TRIGGER refuse BEFORE INSERT ON comment BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        EXPECT_THROW(db->transaction(base, after, Step::user(), calendar), SQLiteError);
        db->sql().exec("DROP TRIGGER refuse");
        EXPECT_EQ(db->load(calendar), base);
        EXPECT_EQ(testing::queryInt(db->sql(), "SELECT max(seq) FROM event"), seqBefore);
        EXPECT_EQ(testing::countRows(db->sql(), "sync_outbox"), 0);
    }
    save(after);
    EXPECT_EQ(db->load(calendar), after);

    const std::vector<EventRow> written = events("seq > " + std::to_string(seqBefore));
    ASSERT_EQ(written.size(), whole.size());
    QSet<std::int64_t> steps;
    QSet<double> times;
    QList<QUuid> taskRows;
    for (const EventRow& e : written) {
        steps.insert(e.step);
        times.insert(e.at);
        if (e.tbl == QLatin1String("task") && e.kind == QLatin1String("insert"))
            taskRows << *e.rowID;
    }
    EXPECT_EQ(steps.size(), 1);
    EXPECT_EQ(times.size(), 1);
    ASSERT_EQ(taskRows.size(), 20'000);
    for (int n = 0; n < 20'000; ++n)
        ASSERT_EQ(taskRows[n], after.tasks[had + n].id()) << "task " << n << " out of order";

    // The journal: entries one after another, covering every event once.
    Statement entries = db->sql().prepare("SELECT first_seq, last_seq FROM sync_outbox WHERE entity='step' ORDER BY first_seq");
    std::int64_t next = seqBefore + 1;
    int count = 0;
    while (entries.step()) {
        EXPECT_EQ(*entries.columnInt(0), next);
        next = *entries.columnInt(1) + 1;
        ++count;
    }
    EXPECT_EQ(next, seqBefore + 1 + std::int64_t(whole.size()));
    EXPECT_GT(count, 1) << "written as one slice";
}

TEST_F(StoreSaveTest, FailedSaveUsesNoStepNumber) {
    db->sql().exec("CREATE TRIGGER refuse BEFORE INSERT ON event WHEN NEW.kind='insert' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    Snapshot after = base;
    after.labels.append(QStringLiteral("q"));
    EXPECT_THROW(db->transaction(base, after, Step::user(), calendar), SQLiteError);
    db->sql().exec("DROP TRIGGER refuse");
    save(after);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT max(step) FROM event"), 2);
}

TEST_F(StoreSaveTest, ConstraintViolationStopsTheWritesAtThatChange) {
    // The third of five changes inserts a label that already exists.
    std::vector<Change> changes;
    for (const char* name : {"n1", "n2", "home", "n4", "n5"})
        changes.push_back(Change::make(tables::label, std::nullopt, Row{Cell::ofText(QString::fromLatin1(name))}));
    int perChangeRuns = 0;
    EXPECT_THROW(inImmediateTransaction(db->sql(), [&] { db->writeRows(changes, [&](const Change&) { ++perChangeRuns; }); }),
                 SQLiteError);
    EXPECT_EQ(perChangeRuns, 2);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM label WHERE name IN ('n1','n2','n4','n5')"), 0);
}

TEST_F(StoreSaveTest, SettingsRowsAreReplacedWhetherOrNotTheyExist) {
    db->sql().exec("DELETE FROM meta WHERE key='about_me'");
    Snapshot after = base;
    after.aboutMe = QStringLiteral("Again");
    save(after);
    EXPECT_EQ(testing::queryText(db->sql(), "SELECT value FROM meta WHERE key='about_me'"), QStringLiteral("Again"));
    Snapshot cleared = base;
    cleared.aboutMe.reset();
    save(cleared);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM meta WHERE key='about_me' AND value IS NULL"), 1);
    EXPECT_FALSE(db->load(calendar).aboutMe.has_value());
}

TEST_F(StoreSaveTest, SaveWaitsForAnotherWriterInsteadOfFailing) {
    auto other = SQLite::open(folder.storePath());
    other->exec("BEGIN IMMEDIATE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->exec("COMMIT");
    });
    Snapshot after = base;
    after.tasks[0].setContent(QStringLiteral("waited"));
    EXPECT_NO_THROW(db->transaction(base, after, Step::user(), calendar));
    release.join();
    EXPECT_EQ(db->load(calendar), after);
}

TEST(StoreSqlTextTest, StatementTextsOfTheRowWrites) {
    EXPECT_EQ(StoreDatabase::updateSQL(tables::project),
              "UPDATE project SET name=?2, color=?3, ord=?4, parent_id=?5, collapsed=?6, is_inbox=?7, favorite=?8, "
              "archived=?9, board_view=?10, layout=?11, brief=?12 WHERE id=?1");
    EXPECT_EQ(StoreDatabase::insertSQL(tables::label), "INSERT INTO label(name) VALUES(?1)");
    EXPECT_EQ(StoreDatabase::insertSQL(tables::meta), "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    EXPECT_EQ(StoreDatabase::deleteSQL(tables::task), "DELETE FROM task WHERE id=?1");
    EXPECT_EQ(StoreDatabase::selectSQL(tables::completion),
              "SELECT id, task_id, content, project_id, at FROM completion ORDER BY pos");
}

}  // namespace
}  // namespace qiro
