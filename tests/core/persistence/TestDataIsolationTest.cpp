// The store-folder guard under test isolation.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(TestDataIsolationTest, WithoutIsolationEveryPathIsPermitted) {
    EXPECT_TRUE(TestDataIsolation::permits(QStringLiteral("/etc/passwd"), std::nullopt));
}

TEST(TestDataIsolationTest, UnderIsolationOnlyPathsInsideTheFolderArePermitted) {
    testing::StoreFolder folder;
    const QString root = folder.path(QStringLiteral("iso"));
    QDir().mkpath(root + QStringLiteral("/sub"));
    QDir().mkpath(folder.path(QStringLiteral("iso-other")));
    QFile::link(folder.path(QStringLiteral("iso-other")), root + QStringLiteral("/escape"));
    struct Case {
        const char* name;
        QString path;
        bool permitted;
    } cases[] = {
        {"the folder itself", root, true},
        {"a new file inside", root + QStringLiteral("/store.sqlite"), true},
        {"a file in a missing subfolder", root + QStringLiteral("/a/b/c.json"), true},
        {"dot-dot back inside", root + QStringLiteral("/sub/../store.json"), true},
        {"dot-dot out", root + QStringLiteral("/../outside.json"), false},
        {"a sibling sharing the prefix", folder.path(QStringLiteral("iso-other/x")), false},
        {"a link leading out", root + QStringLiteral("/escape/x.json"), false},
        {"another case", folder.path(QStringLiteral("ISO/x")), false},
        {"empty", QString(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TestDataIsolation::permits(c.path, root), c.permitted) << c.name;
}

}  // namespace
}  // namespace qiro
