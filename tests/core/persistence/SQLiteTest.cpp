// The connection layer: how cells are bound and read, statement reuse, errors
// and the online backup.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qiro {
namespace {

using testing::StoreFolder;

class SQLiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        sql = SQLite::open(folder.path(QStringLiteral("plain.sqlite")));
        sql->exec("CREATE TABLE t(a ANY, b ANY, c ANY)");
    }
    // Inserts one row of cells and reads column `column` of it back.
    Statement insertAndSelect(std::vector<Cell> cells) {
        sql->exec("DELETE FROM t");
        sql->prepare("INSERT INTO t(a, b, c) VALUES(?1, ?2, ?3)").run(cells);
        Statement select = sql->prepare("SELECT a, b, c FROM t");
        EXPECT_TRUE(select.step());
        return select;
    }

    StoreFolder folder;
    std::shared_ptr<SQLite> sql;
};

TEST_F(SQLiteTest, IdIsStoredAsSixteenByteBlobAndReadBack) {
    const QUuid id = QUuid::fromString(QStringLiteral("12345678-9ABC-4DEF-8123-456789ABCDEF"));
    Statement row = insertAndSelect({Cell::ofId(id)});
    EXPECT_EQ(sqlite3_column_type(row.handle(), 0), SQLITE_BLOB);
    ASSERT_EQ(sqlite3_column_bytes(row.handle(), 0), 16);
    EXPECT_EQ(static_cast<const unsigned char*>(sqlite3_column_blob(row.handle(), 0))[0], 0x12);
    EXPECT_EQ(row.columnID(0), id);
}

TEST_F(SQLiteTest, IdReaderRefusesTextAndBlobsOfOtherLengths) {
    sql->exec("INSERT INTO t VALUES('12345678-9ABC-4DEF-8123-456789ABCDEF', x'00112233445566778899aabbccddee', NULL)");
    Statement select = sql->prepare("SELECT a, b, c FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnID(0), std::nullopt);
    EXPECT_EQ(select.columnID(1), std::nullopt);  // 15 bytes
    EXPECT_EQ(select.columnID(2), std::nullopt);
}

TEST_F(SQLiteTest, TextReaderReplacesInvalidUtf8) {
    sql->exec("INSERT INTO t VALUES(CAST(x'61ff62' AS TEXT), '', NULL)");
    Statement select = sql->prepare("SELECT a, b, c FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnText(0), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(select.columnText(1), QString());  // empty, not absent
    EXPECT_EQ(select.columnText(2), std::nullopt);
}

TEST_F(SQLiteTest, ScalarCellsRoundTrip) {
    Statement row = insertAndSelect({Cell::ofInt(-(std::int64_t{1} << 40)), Cell::ofReal(86400.25),
                                     Cell::ofText(QStringLiteral("Grüße 👋"))});
    EXPECT_EQ(row.columnInt(0), -(std::int64_t{1} << 40));
    EXPECT_EQ(row.columnReal(1), 86400.25);
    EXPECT_EQ(row.columnText(2), QStringLiteral("Grüße 👋"));
    EXPECT_EQ(row.columnBool(0), true);
    EXPECT_EQ(row.columnInt(2), 0);  // SQLite's own conversion, not a failure
}

TEST_F(SQLiteTest, NullReadsAsAbsentForEveryReader) {
    Statement row = insertAndSelect({Cell::null()});
    EXPECT_EQ(row.columnInt(0), std::nullopt);
    EXPECT_EQ(row.columnReal(0), std::nullopt);
    EXPECT_EQ(row.columnBool(0), std::nullopt);
    EXPECT_EQ(row.columnText(0), std::nullopt);
}

TEST_F(SQLiteTest, StepOnEmptyResultIsFalseAndStatementRunsAgain) {
    Statement select = sql->prepare("SELECT a FROM t");
    EXPECT_FALSE(select.step());
    sql->exec("INSERT INTO t(a) VALUES(7)");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), 7);
    EXPECT_FALSE(select.step());
}

TEST_F(SQLiteTest, ShorterCellListLeavesLaterParametersNull) {
    Statement insert = sql->prepare("INSERT INTO t(a, b, c) VALUES(?1, ?2, ?3)");
    insert.run({Cell::ofInt(1), Cell::ofInt(2), Cell::ofInt(3)});
    insert.run({Cell::ofInt(4)});
    Statement select = sql->prepare("SELECT b, c FROM t WHERE a=4");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), std::nullopt);
    EXPECT_EQ(select.columnInt(1), std::nullopt);
}

TEST_F(SQLiteTest, EachBoundTextAndIdKeepsItsOwnBytesUntilBoundAgain) {
    // Texts and ids are read in place from the statement's own storage: one
    // parameter's bytes must never be another's, nor change when a later
    // parameter is bound or a longer text came before.
    const QUuid first = QUuid::fromString(QStringLiteral("12345678-9ABC-4DEF-8123-456789ABCDEF"));
    const QUuid second = QUuid::fromString(QStringLiteral("FEDCBA98-7654-4321-8FED-CBA987654321"));
    Statement insert = sql->prepare("INSERT INTO t(a, b, c) VALUES(?1, ?2, ?3)");
    insert.run({Cell::ofText(QStringLiteral("a rather long first text")), Cell::ofId(first),
                Cell::ofText(QStringLiteral("Grüße"))});
    insert.run({Cell::ofText(QStringLiteral("short")), Cell::ofId(second), Cell::ofText(QStringLiteral("x"))});
    // One parameter replaced, the others run again as they were bound.
    insert.bindAt(1, Cell::ofText(QStringLiteral("👋 replaced")));
    insert.runBound();
    insert.bindAt(2, Cell::ofId(first));
    insert.bindAt(3, Cell::null());
    insert.runBound();

    struct Expected {
        QString a;
        QUuid b;
        std::optional<QString> c;
    };
    const std::vector<Expected> expected{
        {QStringLiteral("a rather long first text"), first, QStringLiteral("Grüße")},
        {QStringLiteral("short"), second, QStringLiteral("x")},
        {QStringLiteral("👋 replaced"), second, QStringLiteral("x")},
        {QStringLiteral("👋 replaced"), first, std::nullopt},
    };
    Statement select = sql->prepare("SELECT a, b, c FROM t ORDER BY rowid");
    for (const Expected& row : expected) {
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.columnText(0), row.a);
        EXPECT_EQ(select.columnID(1), row.b);
        EXPECT_EQ(select.columnText(2), row.c);
    }
    EXPECT_FALSE(select.step());
}

TEST_F(SQLiteTest, BindingBeyondTheParametersThrows) {
    Statement insert = sql->prepare("INSERT INTO t(a) VALUES(?1)");
    EXPECT_THROW(insert.run({Cell::ofInt(1), Cell::ofText(QStringLiteral("extra"))}), SQLiteError);
    EXPECT_THROW(insert.bindAt(2, Cell::ofId(QUuid::createUuid())), SQLiteError);
    EXPECT_THROW(insert.bindAt(0, Cell::ofText(QStringLiteral("none"))), SQLiteError);
    insert.run({Cell::ofInt(2)});
    EXPECT_EQ(testing::countRows(*sql, "t"), 1);
}

TEST_F(SQLiteTest, FailedRunThrowsSQLiteMessageAndStatementStaysUsable) {
    sql->exec("CREATE TABLE u(k INTEGER PRIMARY KEY, v TEXT NOT NULL UNIQUE)");
    Statement insert = sql->prepare("INSERT INTO u(v) VALUES(?1)");
    insert.run({Cell::ofText(QStringLiteral("x"))});
    try {
        insert.run({Cell::ofText(QStringLiteral("x"))});
        FAIL() << "duplicate accepted";
    } catch (const SQLiteError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("UNIQUE constraint failed")));
        EXPECT_EQ(error.resultCode() & 0xff, SQLITE_CONSTRAINT);
        EXPECT_EQ(error.userMessage(), SQLiteError::userSentenceFor(SQLITE_CONSTRAINT));
    }
    insert.run({Cell::ofText(QStringLiteral("y"))});
    EXPECT_EQ(testing::countRows(*sql, "u"), 2);
}

TEST_F(SQLiteTest, PrepareOfBadSqlThrows) {
    EXPECT_THROW(sql->prepare("SELECT nothing FROM nowhere"), SQLiteError);
    EXPECT_THROW(sql->prepare("  -- only a comment"), SQLiteError);
}

TEST_F(SQLiteTest, StatementKeepsItsConnectionAlive) {
    Statement select = sql->prepare("SELECT count(*) FROM t");
    sql.reset();
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), 0);
}

TEST_F(SQLiteTest, CachedStatementIsCompiledOnce) {
    Statement& first = sql->cached("SELECT 1");
    Statement& second = sql->cached("SELECT 1");
    EXPECT_EQ(&first, &second);
    EXPECT_NE(&first, &sql->cached("SELECT 2"));
}

TEST_F(SQLiteTest, BackupCopiesTheDatabaseToAnOwnerOnlyFile) {
    sql->exec("INSERT INTO t(a) VALUES('kept')");
    const QString copy = folder.path(QStringLiteral("copy.sqlite"));
    sql->backup(copy);
    EXPECT_EQ(testing::permissionBits(copy), 0600);
    auto copied = SQLite::open(copy);
    EXPECT_EQ(testing::queryText(*copied, "SELECT a FROM t"), QStringLiteral("kept"));
}

TEST_F(SQLiteTest, BackupOntoAnExistingFileFailsAndLeavesItAlone) {
    const QString existing = folder.path(QStringLiteral("existing"));
    testing::writeBytes(existing, "precious");
    try {
        sql->backup(existing);
        FAIL() << "backup overwrote a file";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("Cannot create migration backup"));
    }
    EXPECT_EQ(testing::readBytes(existing), QByteArray("precious"));
}

TEST_F(SQLiteTest, FailedOpenThrowsAndLeavesNoFile) {
    const QString missing = folder.path(QStringLiteral("no/such/folder/x.sqlite"));
    EXPECT_THROW(SQLite::open(missing), SQLiteError);
    EXPECT_EQ(testing::permissionBits(missing), -1);
}

TEST(SQLiteErrorTest, UserSentencesFollowTheResultCodeFamily) {
    struct Case {
        const char* name;
        int code;
        const char* fragment;
    } cases[] = {
        {"disk full", SQLITE_FULL, "disk is full"},
        {"write error", SQLITE_IOERR_WRITE, "disk error"},
        {"fsync error", SQLITE_IOERR_FSYNC, "disk error"},
        {"not a database", SQLITE_NOTADB, "damaged"},
        {"corrupt", SQLITE_CORRUPT, "damaged"},
        {"busy", SQLITE_BUSY, "in use"},
        {"cannot open", SQLITE_CANTOPEN, "permissions"},
        {"other", SQLITE_ERROR, "couldn't be read or written"},
    };
    for (const Case& c : cases) {
        const SQLiteError error(QStringLiteral("raw"), c.code);
        EXPECT_TRUE(error.userMessage().contains(QLatin1String(c.fragment))) << c.name;
        EXPECT_TRUE(error.userMessage().endsWith(QLatin1Char('.'))) << c.name;
        EXPECT_EQ(error.description(), QStringLiteral("raw")) << c.name;
    }
}

}  // namespace
}  // namespace qiro
