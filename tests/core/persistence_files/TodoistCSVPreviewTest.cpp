// Reading a Todoist project CSV into a document for the import.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/CsvReader.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/TodoistCSVPreview.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

const QByteArray kHeader =
    "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE,DURATION,DURATION_UNIT\r\n";

TodoistCSVPreview parse(const QByteArray& rows, const QByteArray& header = kHeader) {
    return TodoistCSVPreview::parse(header + rows, QStringLiteral("Groceries"), pinnedNow(), calendar());
}

TEST(CsvReader, QuotedFieldsHoldCommasQuotesAndLineBreaks) {
    const QList<CsvRecord> records = readCsv(
        "\xEF\xBB\xBF"
        "a,\"b, \"\"c\"\"\nd\",e\r\n\r\nlast,,\n\"\"\n");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].fields,
              (QStringList{QStringLiteral("a"), QStringLiteral("b, \"c\"\nd"), QStringLiteral("e")}));
    EXPECT_EQ(records[1].fields, (QStringList{QStringLiteral("last"), QString(), QString()}));
    EXPECT_EQ(records[1].line, 4);  // after a record of two lines and a blank one
    EXPECT_EQ(records[2].fields, QStringList{QString()});
}

TEST(CsvReader, UnreadableFilesGetOneSentence) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"cut inside a quote", "a,\"never closed\n"},
                          {"not UTF-8", "a,\xFF\xFE\n"},
                          {"binary", QByteArray("a,b\0c\n", 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readCsv(c.bytes);
            FAIL() << "read";
        } catch (const CsvError& e) {
            EXPECT_FALSE(e.userMessage().isEmpty());
            EXPECT_TRUE(e.userMessage().endsWith(QLatin1Char('.')));
        }
    }
}

TEST(TodoistCSVPreview, ReadsSectionsTasksSubtasksLabelsAndNotes) {
    const TodoistCSVPreview preview = parse(
        "task,Buy milk @errand @Shop,Whole milk,1,1,Ana (1),,tomorrow,en,Europe/Berlin,,\r\n"
        "note,\"Oat, if they have none\",,,,Ana (1),,,,,,\r\n"
        "task,Check date,,4,2,Ana (1),Ben (2),,,,30,minute\r\n"
        "section,Later,,,,,,,,,,\r\n"
        "task,Plan week,,2,1,Ana (1),,every monday 9am,en,Europe/Berlin,,\r\n");
    const Snapshot& s = preview.snapshot;
    EXPECT_TRUE(preview.warnings.isEmpty()) << preview.warnings.join('\n').toStdString();
    ASSERT_EQ(s.projects.size(), 1);
    EXPECT_EQ(s.projects[0].name, QStringLiteral("Groceries"));
    ASSERT_EQ(s.sections.size(), 1);
    EXPECT_EQ(s.sections[0].name, QStringLiteral("Later"));
    ASSERT_EQ(s.tasks.size(), 3);

    const TaskItem& milk = s.tasks[0];
    EXPECT_EQ(milk.content(), QStringLiteral("Buy milk"));
    EXPECT_EQ(milk.labels(), (QStringList{QStringLiteral("errand"), QStringLiteral("Shop")}));
    EXPECT_EQ(milk.description(), QStringLiteral("Whole milk"));
    EXPECT_EQ(milk.priority(), Priority::p1);
    ASSERT_TRUE(milk.due());
    EXPECT_EQ(milk.due()->date, at(2025, 3, 15));
    EXPECT_FALSE(milk.due()->hasTime);
    EXPECT_EQ(milk.due()->string, QStringLiteral("tomorrow"));
    EXPECT_FALSE(milk.sectionID());

    const TaskItem& check = s.tasks[1];
    EXPECT_EQ(check.parentID(), milk.id());
    EXPECT_EQ(check.description(), QStringLiteral("Responsible: Ben (2)\n\nDuration: 30 minutes"));

    const TaskItem& plan = s.tasks[2];
    EXPECT_EQ(plan.sectionID(), s.sections[0].id);
    EXPECT_FALSE(plan.parentID());
    ASSERT_TRUE(plan.due());
    EXPECT_TRUE(plan.due()->isRecurring);
    EXPECT_TRUE(plan.due()->hasTime);

    ASSERT_EQ(s.comments.size(), 1);
    EXPECT_EQ(s.comments[0].taskID, milk.id());
    EXPECT_EQ(s.comments[0].body, QStringLiteral("Oat, if they have none"));
    EXPECT_EQ(s.comments[0].actor, std::optional<QString>(QStringLiteral("Ana (1)")));
    EXPECT_EQ(s.labels, (QStringList{QStringLiteral("errand"), QStringLiteral("Shop")}));

    // The import takes the preview like any document.
    EXPECT_EQ(DataPortability::importCopies(s).snapshot.tasks.size(), 3);
}

TEST(TodoistCSVPreview, WhatDoesNotFitIsKeptOrSkippedWithAWarning) {
    const TodoistCSVPreview preview = parse(
        "note,A note before any task,,,,,,,,,,\r\n"
        "task,Call about the thing,,9,3,,,,,,,\r\n"
        "task,@only-labels,,,1,,,,,,,\r\n"
        "task,Odd date,,,x,,,the day after the fair,en,,,\r\n"
        "event,Something else,,,,,,,,,,\r\n"
        ",,,,,,,,,,,\r\n");
    const Snapshot& s = preview.snapshot;
    ASSERT_EQ(s.tasks.size(), 2);
    EXPECT_EQ(s.tasks[0].priority(), Priority::p4);
    EXPECT_FALSE(s.tasks[0].parentID());  // indent 3 with nothing above
    EXPECT_FALSE(s.tasks[1].due());
    EXPECT_EQ(s.tasks[1].description(), QStringLiteral("Date: the day after the fair"));
    EXPECT_EQ(preview.warnings.size(), 6) << preview.warnings.join('\n').toStdString();
    for (const QString& w : preview.warnings) EXPECT_TRUE(w.startsWith(QStringLiteral("Line "))) << w.toStdString();
}

TEST(TodoistCSVPreview, ManyWarningsAreCounted) {
    QByteArray rows;
    for (int i = 0; i < 30; ++i) rows += "task,@x,,,,,,,,,,\n";
    const TodoistCSVPreview preview = parse(rows);
    ASSERT_EQ(preview.warnings.size(), 13);
    EXPECT_EQ(preview.warnings.last(), QStringLiteral("…and 18 more."));
}

TEST(TodoistCSVPreview, HeadersInAnyCaseAndOrderWithAByteOrderMark) {
    const TodoistCSVPreview preview = parse("Task,\"Pay rent\"\n",
                                            "\xEF\xBB\xBF"
                                            "content,type\n");
    EXPECT_TRUE(preview.snapshot.tasks.isEmpty());  // "Pay rent" sits under type here
    const TodoistCSVPreview swapped = parse("\"Pay rent\",TASK\n",
                                            "\xEF\xBB\xBF"
                                            "content,type\n");
    ASSERT_EQ(swapped.snapshot.tasks.size(), 1);
    EXPECT_EQ(swapped.snapshot.tasks[0].content(), QStringLiteral("Pay rent"));
}

TEST(TodoistCSVPreview, FilesThatAreNoTodoistCsvAreRefused) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("name,notes\nx,y\n"), QByteArray("TYPE,CONTENT\n\"x")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_THROW(TodoistCSVPreview::parse(bytes, QStringLiteral("x"), pinnedNow(), calendar()), CsvError);
    }
}

}  // namespace
}  // namespace qiro
