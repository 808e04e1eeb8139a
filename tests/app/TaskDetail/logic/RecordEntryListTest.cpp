// The record's list model: each row's entry map (body rendered once asked
// for), and how a new list of rows reaches the view: rows added at the end
// are inserted, changed rows are updated in place, anything else resets.

#include "Qiro/TaskDetail/RecordEntryList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qiro {
namespace {

// Comment n's id, and as the entry shows it.
QUuid uid(char n) {
    return QUuid(QStringLiteral("00000000-0000-0000-0000-00000000000") + QLatin1Char(n));
}
QString shownID(char n) {
    return uid(n).toString(QUuid::WithoutBraces).toUpper();
}

RecordEntryList::Row row(char id, const QString& body = QStringLiteral("Plain words")) {
    RecordEntryList::Row r;
    r.id = uid(id);
    r.header = QStringLiteral("You · 6:13 AM");
    r.body = body;
    return r;
}

TEST(RecordEntryListTest, AnEntryCarriesItsRowAndItsBodyRenderedOnlyWithMarkup) {
    RecordEntryList list;
    RecordEntryList::Row marked = row('b', QStringLiteral("Some **bold** words"));
    marked.agent = true;
    marked.hasAnswer = true;
    marked.latestAnswer = true;
    RecordEntryList::Row drafted = row('c');
    drafted.body.reset();
    drafted.draft = QStringLiteral("Dear Sam");
    drafted.draftTo = QStringLiteral("sam@example.com");
    list.setRows({row('a'), marked, drafted});
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.roleNames().value(RecordEntryList::EntryRole), QByteArray("entryData"));

    const QVariantMap plain = list.data(list.index(0), RecordEntryList::EntryRole).toMap();
    EXPECT_EQ(plain.value("id").toString(), shownID('a'));
    EXPECT_EQ(plain.value("header").toString(), QStringLiteral("You · 6:13 AM"));
    EXPECT_TRUE(plain.value("hasBody").toBool());
    EXPECT_FALSE(plain.value("rich").toBool());
    EXPECT_EQ(plain.value("plain").toString(), QStringLiteral("Plain words"));
    EXPECT_FALSE(plain.value("hasDraft").toBool());
    EXPECT_FALSE(plain.value("hasProposal").toBool());

    const QVariantMap rich = list.entry(1);
    EXPECT_TRUE(rich.value("agent").toBool());
    EXPECT_TRUE(rich.value("rich").toBool());
    EXPECT_EQ(rich.value("plain").toString(), QStringLiteral("Some **bold** words"));
    EXPECT_TRUE(rich.value("body").toString().contains(QStringLiteral("<b>bold</b>"))) << rich.value("body").toString().toStdString();
    EXPECT_TRUE(rich.value("hasAnswer").toBool());
    EXPECT_TRUE(rich.value("latestAnswer").toBool());

    const QVariantMap draft = list.entry(2);
    EXPECT_FALSE(draft.value("hasBody").toBool());
    EXPECT_EQ(draft.value("body").toString(), QString());
    EXPECT_TRUE(draft.value("hasDraft").toBool());
    EXPECT_EQ(draft.value("draft").toString(), QStringLiteral("Dear Sam"));
    EXPECT_EQ(draft.value("draftTo").toString(), QStringLiteral("sam@example.com"));
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole), QVariant()) << "one role only";
}

TEST(RecordEntryListTest, NewRowsReachTheViewAsInsertsUpdatesRemovalsOrAReset) {
    struct Case {
        const char* name;
        QList<RecordEntryList::Row> next;
        int inserted, changed, removed, resets;
    };
    RecordEntryList::Row undone = row('b');
    undone.hasUndo = true;
    const Case cases[] = {
        {"the same rows", {row('a'), row('b')}, 0, 0, 0, 0},
        {"one more at the end", {row('a'), row('b'), row('c')}, 1, 0, 0, 0},
        {"a row's flag changes", {row('a'), undone}, 0, 1, 0, 0},
        {"a changed row and one more", {row('a'), undone, row('c')}, 1, 1, 0, 0},
        {"the last one gone", {row('a')}, 0, 0, 1, 0},
        {"another order", {row('b'), row('a')}, 0, 0, 0, 1},
        {"one gone in the middle", {row('a'), row('c')}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordEntryList list;
        list.setRows({row('a'), row('b')});
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
        EXPECT_EQ(list.setRows(c.next), c.inserted + c.changed + c.removed + c.resets > 0);
        EXPECT_EQ(inserted.size(), c.inserted);
        EXPECT_EQ(changed.size(), c.changed);
        EXPECT_EQ(removed.size(), c.removed);
        EXPECT_EQ(resets.size(), c.resets);
        // Whatever the way, the view reads the new rows.
        ASSERT_EQ(list.rowCount(), c.next.size());
        for (int i = 0; i < c.next.size(); ++i) {
            EXPECT_EQ(list.entry(i).value("id").toString(), c.next[i].id.toString(QUuid::WithoutBraces).toUpper());
            EXPECT_EQ(list.entry(i).value("hasUndo").toBool(), c.next[i].hasUndo);
        }
    }
}

}  // namespace
}  // namespace qiro
