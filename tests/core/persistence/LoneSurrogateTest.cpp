// Text that UTF-8 cannot carry: a lone surrogate (half of a pair) in a title
// reads back from the store file as U+FFFD, the mark of a lost character,
// never as a "?" the owner did not type; whole pairs are kept as they are.

#include "PersistenceTestSupport.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QString withUnit(char16_t unit) {
    QString s = QStringLiteral("Call  Dad");
    s[5] = QChar(unit);
    return s;
}

TEST(LoneSurrogate, ReadsBackAsTheReplacementCharacterFromTheStoreAndFromJson) {
    const QString replaced = withUnit(0xFFFD);
    struct Case {
        const char* name;
        QString title;
        QString readBack;
    };
    const Case cases[] = {
        {"a lone high half", withUnit(0xD83D), replaced},
        {"a lone low half", withUnit(0xDE00), replaced},
        {"a whole pair", QStringLiteral("Call \U0001F600 Dad"), QStringLiteral("Call \U0001F600 Dad")},
        {"a pair the wrong way round", QString(QStringLiteral("ab")).insert(1, QChar(0xDE00)).insert(2, QChar(0xD83D)),
         QString(QStringLiteral("ab")).insert(1, QChar(0xFFFD)).insert(2, QChar(0xFFFD))},
    };
    testing::StoreFolder folder;
    const QString file = folder.path(QStringLiteral("store.json"));
    QHash<QUuid, const Case*> ids;
    {
        Store store(file, testing::utc(), std::make_shared<FileStoreOpener>());
        for (const Case& c : cases) {
            const TaskItem task = store.addTask(c.title, store.inbox().id, std::nullopt, Priority::p4, {});
            ASSERT_EQ(task.content(), c.title) << c.name << ": kept as typed while Qiro runs";
            ids.insert(task.id(), &c);
        }
        ASSERT_EQ(store.save(), Store::SaveOutcome::written);
    }
    Store reopened(file, testing::utc(), std::make_shared<FileStoreOpener>());
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        SCOPED_TRACE(it.value()->name);
        const std::optional<TaskItem> task = reopened.task(it.key());
        ASSERT_TRUE(task);
        EXPECT_EQ(task->content(), it.value()->readBack);
        const Json json = toJson(it.value()->title);
        EXPECT_EQ(text::fromUtf8(json.get<std::string>()), it.value()->readBack);
    }
}

}  // namespace
}  // namespace qiro
