// The pending-completion journal beside the store.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/PendingCompletionJournal.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

TEST(PendingCompletionJournal, LivesBesideTheStoreUnderItsName) {
    EXPECT_EQ(PendingCompletionJournal::path(QStringLiteral("/x/store.json")),
              QStringLiteral("/x/store.pending-completions.json"));
    EXPECT_EQ(PendingCompletionJournal::path(QStringLiteral("/x/store.sqlite")),
              QStringLiteral("/x/store.pending-completions.json"));
}

TEST(PendingCompletionJournal, WritesAndReadsBackInOrder) {
    Folder folder;
    const QString store = folder.path(QStringLiteral("store.json"));
    const QList<JournaledCompletion> records{{QUuid::createUuid(), Instant{100.5}, Instant{90}},
                                             {QUuid::createUuid(), Instant{200}, std::nullopt}};
    PendingCompletionJournal::write(records, store);
    EXPECT_EQ(PendingCompletionJournal::read(store), records);
    const Json file = parseJson(readFile(PendingCompletionJournal::path(store)).toStdString());
    EXPECT_TRUE(file[0].contains("due"));
    EXPECT_FALSE(file[1].contains("due"));
    EXPECT_EQ(file[0]["id"], uuidToJson(records[0].id));

    PendingCompletionJournal::write({}, store);
    EXPECT_FALSE(exists(PendingCompletionJournal::path(store)));
    EXPECT_TRUE(PendingCompletionJournal::read(store).isEmpty());
    // Writing nothing when nothing is there creates nothing.
    PendingCompletionJournal::write({}, store);
    EXPECT_EQ(folder.entries(), QStringList());
}

TEST(PendingCompletionJournal, ExtraKeysAreIgnoredAndMalformedJournalsRefused) {
    Folder folder;
    const QString store = folder.path(QStringLiteral("store.json"));
    const QString path = PendingCompletionJournal::path(store);
    writeFile(path, R"([{"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","at":5,"later":true,"due":null}])");
    const QList<JournaledCompletion> read = PendingCompletionJournal::read(store);
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read.first().due);
    for (const char* bad :
         {R"([{"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","at":"5"}])", R"([{"at":5}])", R"({"id":1})", "[", ""}) {
        SCOPED_TRACE(bad);
        writeFile(path, bad);
        EXPECT_THROW(PendingCompletionJournal::read(store), Error);
    }
}

}  // namespace
}  // namespace qiro
