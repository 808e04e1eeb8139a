// What the store file holds after a fixed series of saves and imports, cell by
// cell, against a dump kept beside this test (data/stored-file.golden.txt).
// The dump was written by an earlier build, so a faster writer that changes a
// single byte of a row, an event's before/after text or an outbox payload fails
// here. Ids the file draws at random (the owner, label ids, the device) are
// replaced by numbered placeholders in order of first appearance.
//
// To write the dump again on purpose: QIRO_WRITE_GOLDEN=1 test_core_persistence
// --gtest_filter='StoredBytes*'.

#include "PersistenceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>
#include <sqlite3.h>

namespace qiro {
namespace {

using testing::idFor;

// Texts that stress every escape of both JSON writers and the UTF-8 paths.
const QString kAwkward = QStringLiteral("quote\" back\\slash /slash\ttab\nline\x01\x1f\x7f é 😀 \u2028 end");
const QString kLeadingMark = QString(QChar(0xFEFF)) + QStringLiteral("marked");

QString cellText(sqlite3_stmt* stmt, int c) {
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT: return QStringLiteral("r:") + QString::number(sqlite3_column_double(stmt, c), 'g', 17);
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
        return QStringLiteral("x:") + QString::fromLatin1(bytes.toHex().toUpper());
    }
    default: {
        // Bytes as stored: printable ASCII as it is, everything else as \xNN.
        const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                               sqlite3_column_bytes(stmt, c));
        QString out = QStringLiteral("t:");
        for (char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            if (b >= 0x20 && b < 0x7f && b != '\\')
                out += QLatin1Char(ch);
            else
                out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        }
        return out;
    }
    }
}

// Every row of every table, tables by name, rows in key order (tables
// without row ids by all their columns).
QString dump(SQLite& sql) {
    std::vector<std::pair<QString, bool>> tables;
    {
        Statement list = sql.prepare(
            "SELECT name, wr FROM pragma_table_list WHERE schema='main' AND type='table' ORDER BY name");
        while (list.step()) tables.emplace_back(*list.columnText(0), list.columnBool(1).value_or(false));
    }
    QString out;
    for (const auto& [table, withoutRowID] : tables) {
        out += QStringLiteral("== ") + table + QLatin1Char('\n');
        std::string query = "SELECT * FROM " + table.toStdString() + " ORDER BY ";
        if (table == QLatin1String("sync_tombstone")) {
            query += "seq, tbl, row_id";  // label ids are random: their order is not the file's
        } else if (withoutRowID) {
            const std::int64_t columns =
                testing::queryInt(sql, "SELECT count(*) FROM pragma_table_info('" + table.toStdString() + "')")
                    .value_or(1);
            for (std::int64_t c = 1; c <= columns; ++c) query += (c > 1 ? ", " : "") + std::to_string(c);
        } else {
            query += "rowid";
        }
        Statement rows = sql.prepare(query);
        while (rows.step()) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(rows.handle()); ++c) cells.append(cellText(rows.handle(), c));
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

// Random ids in either printed form become "<id N>"; the fixed test ids
// (00000000-0000-4000-8000-...) stay.
QString masked(QString text) {
    static const QRegularExpression uuid(QStringLiteral(
        "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}|x:[0-9A-F]{32}"));
    std::map<QString, int> numbers;
    QString out;
    qsizetype at = 0;
    for (auto it = uuid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString hex = m.captured();
        hex.remove(QLatin1Char('-'));
        hex.remove(QStringLiteral("x:"));
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        if (hex.startsWith(QLatin1String("0000000000004000800"))) {
            out += m.captured();
            continue;
        }
        const auto [found, added] = numbers.emplace(hex, static_cast<int>(numbers.size()) + 1);
        out += QStringLiteral("<id %1>").arg(found->second);
    }
    out += text.mid(at);
    return out;
}

// The saves: inserts, updates, deletes and order-only changes in every table,
// awkward text in rows and labels, records added to and taken from tasks,
// settings, label renames, a bulk save, and an import into a file with a
// history.
QString writeSeries(const QString& path) {
    const CivilCalendar calendar = testing::berlin();
    std::shared_ptr<StoreDatabase> db = testing::openStore(path);
    Snapshot s0 = testing::sampleSnapshot(48, 1);
    db->importSnapshot(s0, calendar);

    Snapshot s1 = s0;
    s1.tasks[1].setContent(kAwkward);
    s1.tasks[2].setDescription(kLeadingMark);
    s1.tasks[3].setLabels({QStringLiteral("a/b"), QStringLiteral("quote\"d"), QStringLiteral("ünï"),
                           QStringLiteral("😀"), QStringLiteral("tab\there")});
    s1.tasks[4].setChildOrder(0.1 + 0.2);  // order only: an "order" event
    s1.tasks[5].setDayOrder(-1e-7);
    s1.tasks[6].setChildOrder(1e20);
    s1.tasks[7].setDue(Due(Instant{testing::kNow + 0.125}, true, QStringLiteral("soon"), false));
    s1.tasks[8].setDue(std::nullopt);
    s1.tasks[10].setResult(TaskResult(TaskResult::Kind::links, QStringLiteral("Links /x"), kAwkward, std::nullopt,
                                      QStringLiteral("me@example.org"), Instant{testing::kNow}, std::nullopt, std::nullopt));
    s1.tasks[9].setResult(std::nullopt);
    s1.tasks[11].setDirectRun(DirectRun(idFor(3'100'000), s1.tasks[11].id(), DirectRun::Mode::openRouter,
                                        QStringLiteral("model/name")));
    s1.tasks[10].setDirectRun(std::nullopt);
    s1.tasks[12].setKivNoteBlock(KivNoteBlock(kAwkward, 3));
    s1.tasks[13].setQuestion(AgentQuestion(QStringLiteral("Which?"), {kAwkward, QStringLiteral("b")}, false,
                                           QStringLiteral("b")));
    s1.tasks[14].setAssignee(kLeadingMark);
    s1.tasks[15].setStatus(TaskStatus::blocked);
    s1.tasks[16].setContent(QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" half"));
    s1.tasks.removeAt(20);
    s1.tasks.append(testing::sampleTask(900, s1.projects[2].id, calendar));
    s1.projects[3].name = kAwkward;
    s1.sections.removeAt(0);
    s1.comments.append(Comment(idFor(4'100'000), s1.tasks[0].id(), kAwkward, Comment::Author::user, Instant{testing::kNow}));
    s1.labels = {QStringLiteral("home"), QStringLiteral("errand_0"), QStringLiteral("errand_one"),
                 QStringLiteral("errand_2"), QStringLiteral("a/b")};
    s1.aboutMe = kAwkward;
    s1.reminderSettings.minutesBefore = 45;
    s1.reminders.removeAt(0);
    s1.dayBlocks[1].span = DaySpan{600, 660};
    db->transaction(s0, s1, Step::user(), calendar);

    Snapshot s2 = s1;
    s2.labels.removeAt(0);
    s2.tasks[3].setLabels({});
    s2.tasks.removeAt(0);
    s2.completions.removeAt(1);
    s2.resetSubtasks = !s2.resetSubtasks;
    s2.aboutMe = std::nullopt;
    db->transaction(s1, s2, Step::user(), calendar);

    // A bulk save, as an import or a bulk edit makes one: hundreds of new
    // tasks among updates and deletions, a new label and one renamed, a new
    // setting, so large saves take the same cells as small ones.
    Snapshot s3 = s2;
    for (int n = 0; n < 120; ++n)
        s3.tasks.append(testing::sampleTask(1'000 + n, s3.projects[n % s3.projects.size()].id, calendar));
    s3.tasks[5].setContent(kAwkward + QStringLiteral(" again"));
    s3.tasks[6].setChildOrder(2.5);
    s3.tasks.removeAt(8);
    s3.tasks.last().setLabels({QStringLiteral("bulk ünï"), QStringLiteral("errand_2")});
    s3.labels = {QStringLiteral("errand_0"), QStringLiteral("errand one"), QStringLiteral("errand_2"),
                 QStringLiteral("a/b"), QStringLiteral("bulk ünï")};
    s3.comments.append(Comment(idFor(4'200'000), s3.tasks[1].id(), kLeadingMark, Comment::Author::agent,
                               Instant{testing::kNow + 1}));
    s3.aboutMe = QStringLiteral("bulk");
    db->transaction(s2, s3, Step::user(), calendar);

    // The event log as the saves left it; the import below starts it again.
    const QString afterSaves = dump(db->sql());
    // A file with a history: the whole store goes into the outbox.
    db->importSnapshot(testing::sampleSnapshot(12, 2), calendar);
    return masked(afterSaves + QStringLiteral("==== after the second import\n") + dump(db->sql()));
}

TEST(StoredBytes, SavesAndImportsWriteTheSameCellsAsBefore) {
    testing::StoreFolder folder;
    const QString written = writeSeries(folder.storePath());
    const QString golden = QStringLiteral(QIRO_TEST_DATA_DIR "/stored-file.golden.txt");
    if (qEnvironmentVariableIsSet("QIRO_WRITE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(QIRO_TEST_DATA_DIR));
        testing::writeBytes(golden, written.toUtf8());
        GTEST_SKIP() << "golden dump written to " << golden.toStdString();
    }
    const QStringList expected = QString::fromUtf8(testing::readBytes(golden)).split(QLatin1Char('\n'));
    const QStringList actual = written.split(QLatin1Char('\n'));
    ASSERT_GT(expected.size(), 100) << "golden dump missing: " << golden.toStdString();
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(StoredBytes, TheSeriesIsDeterministic) {
    // Two runs of the series give one dump, so a mismatch above is the writer's.
    testing::StoreFolder a, b;
    EXPECT_EQ(writeSeries(a.storePath()), writeSeries(b.storePath()));
}

}  // namespace
}  // namespace qiro
