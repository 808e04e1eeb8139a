// Cells and change records: equality, the listed columns of a change, the row
// id and JSON sides an event stores, and the event kind.

#include "QiroCore/Persistence/Change.h"
#include "QiroCore/Persistence/EventLog.h"
#include "QiroCore/Persistence/SQLite.h"
#include "QiroCore/Persistence/Statement.h"

#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qiro {
namespace {

const QUuid kId = QUuid::fromString(QStringLiteral("0badcafe-0000-4000-8000-00000000beef"));

TEST(CellTest, EqualityFollowsKindAndPayload) {
    EXPECT_EQ(Cell::ofInt(1), Cell::ofBool(true));
    EXPECT_NE(Cell::ofInt(1), Cell::ofReal(1.0)) << "different kinds";
    EXPECT_EQ(Cell::ofReal(0.0), Cell::ofReal(-0.0));
    EXPECT_NE(Cell::ofReal(std::nan("")), Cell::ofReal(std::nan(""))) << "a NaN never equals itself";
    EXPECT_NE(Cell::null(), Cell::ofText(QString()));
    EXPECT_NE(Cell::ofId(kId), Cell::ofText(kId.toString(QUuid::WithoutBraces))) << "different kinds";
}

// Through a file's columns and back: an id read back is the id written, a
// NULL read back is the null cell.
TEST(CellTest, IdAndNullSurviveTheRoundTripThroughAStatement) {
    testing::StoreFolder folder;
    std::shared_ptr<SQLite> sql = SQLite::open(folder.path(QStringLiteral("cells.sqlite")));
    Statement select = sql->prepare("SELECT ?1, ?2");
    select.bind({Cell::ofId(kId), Cell::null()});
    ASSERT_TRUE(select.step());
    EXPECT_EQ(Cell::of(select.columnID(0)), Cell::ofId(kId));
    EXPECT_TRUE(select.columnIsNull(1));
    EXPECT_EQ(Cell::of(select.columnID(1)), Cell::null());
}

TEST(CellTest, TextsCompareByCanonicalEquivalence) {
    EXPECT_EQ(Cell::ofText(QStringLiteral("caf\u00e9")), Cell::ofText(QStringLiteral("cafe\u0301")));
    EXPECT_NE(Cell::ofText(QStringLiteral("cafe")), Cell::ofText(QStringLiteral("caf\u00e9")));
}

TEST(CellTest, OptionalMakersGiveNullWhenAbsent) {
    EXPECT_EQ(Cell::of(std::optional<QUuid>()), Cell::null());
    EXPECT_EQ(Cell::of(std::optional<bool>(false)), Cell::ofInt(0));
    EXPECT_EQ(Cell::of(std::optional<Instant>(Instant{86400.25})), Cell::ofReal(86400.25));
    EXPECT_EQ(Cell::of(std::optional<QString>(QStringLiteral("x"))), Cell::ofText(QStringLiteral("x")));
}

TEST(ChangeTest, UpdateListsExactlyTheDifferingPositions) {
    const Change change = Change::make(tables::completion,
                                       Row{Cell::ofId(kId), Cell::ofId(kId), Cell::ofText(QStringLiteral("a")),
                                           Cell::ofId(kId), Cell::ofReal(1)},
                                       Row{Cell::ofId(kId), Cell::ofId(kId), Cell::ofText(QStringLiteral("b")),
                                           Cell::ofId(kId), Cell::ofReal(2)});
    EXPECT_EQ(change.columns, (std::vector<int>{2, 4}));
}

TEST(ChangeTest, InsertionAndDeletionListNonNullPositions) {
    const Row row{Cell::ofId(kId), Cell::ofId(kId), Cell::null(), Cell::ofInt(30), Cell::null()};
    EXPECT_EQ(Change::make(tables::reminder, std::nullopt, row).columns, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Change::make(tables::reminder, row, std::nullopt).columns, (std::vector<int>{0, 1, 3}));
}

TEST(ChangeTest, TextKeyedRowsAlwaysListTheirKey) {
    const Change update = Change::make(tables::meta, Row{Cell::ofText(QStringLiteral("about_me")), Cell::null()},
                                       Row{Cell::ofText(QStringLiteral("about_me")), Cell::ofText(QStringLiteral("Hi"))});
    EXPECT_EQ(update.columns, (std::vector<int>{0, 1}));
    const Change label = Change::make(tables::label, std::nullopt, Row{Cell::ofText(QStringLiteral("home"))});
    EXPECT_EQ(label.columns, (std::vector<int>{0}));
}

TEST(ChangeTest, RowIdIsTheFirstCellOnlyWhenItIsAnId) {
    EXPECT_EQ(Change::make(tables::completion, std::nullopt,
                           Row{Cell::ofId(kId), Cell::ofId(kId), Cell::ofText(QString()), Cell::ofId(kId), Cell::ofReal(0)})
                  .rowID(),
              Cell::ofId(kId));
    EXPECT_EQ(Change::make(tables::label, Row{Cell::ofText(QStringLiteral("x"))}, std::nullopt).rowID(), Cell::null());
}

TEST(ChangeTest, CellsTextHoldsListedColumnsWithSortedKeys) {
    const Change change = Change::make(tables::reminder, std::nullopt,
                                       Row{Cell::ofId(kId), Cell::ofId(kId), Cell::ofReal(86400.5), Cell::null(),
                                           Cell::ofInt(1)});
    EXPECT_EQ(change.cellsText(change.after),
              "{\"fire_at\":86400.5,\"id\":\"0BADCAFE-0000-4000-8000-00000000BEEF\","
              "\"is_snooze\":1,\"task_id\":\"0BADCAFE-0000-4000-8000-00000000BEEF\"}");
    EXPECT_EQ(change.cellsText(change.before), std::nullopt);
}

TEST(ChangeTest, UpdateSidesHoldTheSameKeys) {
    const Change change = Change::make(tables::meta, Row{Cell::ofText(QStringLiteral("about_me")), Cell::null()},
                                       Row{Cell::ofText(QStringLiteral("about_me")), Cell::ofText(QStringLiteral("Hi"))});
    EXPECT_EQ(change.cellsText(change.before), "{\"key\":\"about_me\",\"value\":null}");
    EXPECT_EQ(change.cellsText(change.after), "{\"key\":\"about_me\",\"value\":\"Hi\"}");
}

Row taskRowWith(int column, Cell value) {
    Row row(tables::task.columns.size(), Cell::null());
    row[0] = Cell::ofId(kId);
    row[column] = std::move(value);
    return row;
}

TEST(EventKindTest, KindFollowsTheSidesAndTheChangedColumns) {
    const int childOrder = tables::task.columnIndex("child_order");
    const int dayOrder = tables::task.columnIndex("day_order");
    const int content = tables::task.columnIndex("content");
    Row base = taskRowWith(content, Cell::ofText(QStringLiteral("a")));
    Row orderMoved = base;
    orderMoved[childOrder] = Cell::ofReal(2);
    orderMoved[dayOrder] = Cell::ofReal(3);
    Row retitled = orderMoved;
    retitled[content] = Cell::ofText(QStringLiteral("b"));
    struct Case {
        const char* name;
        Change change;
        std::string_view kind;
    } cases[] = {
        {"insertion", Change::make(tables::task, std::nullopt, base), "insert"},
        {"deletion", Change::make(tables::task, base, std::nullopt), "delete"},
        {"order columns only", Change::make(tables::task, base, orderMoved), "order"},
        {"order and title", Change::make(tables::task, base, retitled), "update"},
        {"nothing listed", Change::make(tables::task, base, base), "order"},
    };
    for (const Case& c : cases) EXPECT_EQ(eventKind(c.change), c.kind) << c.name;
}

}  // namespace
}  // namespace qiro
