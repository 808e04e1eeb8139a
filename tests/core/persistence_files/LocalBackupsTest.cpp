// Local backups: names, the limit of 30, the due rule, and a clock that is wrong.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

class LocalBackupsTest : public ::testing::Test {
protected:
    QString store() const { return folder.path(QStringLiteral("store.json")); }
    QString backups() const { return folder.path(QStringLiteral("store.backups")); }
    // A backup file stamped `unixSeconds`, written straight into the folder.
    QString plant(double unixSeconds, const QByteArray& content = "{}") {
        QDir().mkpath(backups());
        const QString path = backups() + QLatin1Char('/') + LocalBackups::newName(Instant::fromUnix(unixSeconds));
        writeFile(path, content);
        return path;
    }
    int count() const { return static_cast<int>(LocalBackups::list(store()).size()); }
    bool writeIfDue(Instant now) {
        return LocalBackups::writeIfDue(Snapshot{}, store(), now,
                                        [](const Snapshot& s) { return StoreFormat::encode(s); });
    }

    Folder folder;
};

TEST_F(LocalBackupsTest, FolderAndNames) {
    EXPECT_EQ(LocalBackups::folder(QStringLiteral("/x/store.json")), QStringLiteral("/x/store.backups"));
    EXPECT_EQ(LocalBackups::folder(QStringLiteral("/x/store.sqlite")), QStringLiteral("/x/store.backups"));
    EXPECT_EQ(LocalBackups::folder(QStringLiteral("/x/tasks")), QStringLiteral("/x/tasks.backups"));
    const QString name = LocalBackups::newName(Instant::fromUnix(1741939200.5));
    EXPECT_EQ(name.size(), 62);
    EXPECT_TRUE(name.startsWith(QStringLiteral("0001741939200.500000-")));
    EXPECT_EQ(LocalBackups::stamp(name), Instant::fromUnix(1741939200.5));
    for (const char* foreign : {"notes.json", "0001741939200.500000.json", "0001741939200.500000-x.json",
                                "0001741939200.500000-3F2504E0-4F89-41D3-9A0C-0305E82C3301.JSON"})
        EXPECT_FALSE(LocalBackups::stamp(QString::fromLatin1(foreign))) << foreign;
}

TEST_F(LocalBackupsTest, MissingFolderListsNothingAndMakesABackupDue) {
    EXPECT_TRUE(LocalBackups::list(store()).isEmpty());
    EXPECT_TRUE(writeIfDue(pinnedNow()));
    const QStringList listed = LocalBackups::list(store());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(StoreFormat::decode(readFile(listed.first()), false), Snapshot{});
}

TEST_F(LocalBackupsTest, TwoBackupsInOneMicrosecondAreBothKept) {
    const Instant t = pinnedNow();
    const QString a = LocalBackups::write("a", store(), t);
    const QString b = LocalBackups::write("b", store(), t);
    EXPECT_NE(a, b);
    EXPECT_EQ(count(), 2);
}

TEST_F(LocalBackupsTest, KeepsTheThirtyNewest) {
    const double base = pinnedNow().unixSeconds() - 100 * 86400.0;
    QStringList planted;
    for (int i = 0; i < 35; ++i) planted.append(plant(base + i * 86400.0));
    LocalBackups::write("new", store(), pinnedNow());
    const QStringList listed = LocalBackups::list(store());
    ASSERT_EQ(listed.size(), 30);
    EXPECT_EQ(readFile(listed.first()), QByteArray("new"));
    // The six oldest went; the 29 newest planted ones stayed.
    for (int i = 0; i < 35; ++i) EXPECT_EQ(exists(planted.at(i)), i >= 6) << i;
}

TEST_F(LocalBackupsTest, DueRuleAtTheDayBoundary) {
    const Instant now = pinnedNow();
    plant(now.unixSeconds() - 86399.9);
    EXPECT_FALSE(writeIfDue(now));
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(writeIfDue(now.adding(0.1)));
    EXPECT_EQ(count(), 2);
}

TEST_F(LocalBackupsTest, AForeignJsonFileIsNeitherCountedNorPrunedNorMakesEverySaveBackUp) {
    QDir().mkpath(backups());
    writeFile(backups() + QStringLiteral("/notes.json"), "mine");
    writeFile(backups() + QStringLiteral("/readme.txt"), "mine");
    const double base = pinnedNow().unixSeconds() - 40 * 86400.0;
    for (int i = 0; i < 30; ++i) plant(base + i * 86400.0);
    EXPECT_TRUE(writeIfDue(pinnedNow()));
    EXPECT_EQ(count(), 30);
    EXPECT_TRUE(exists(backups() + QStringLiteral("/notes.json")));
    EXPECT_TRUE(exists(backups() + QStringLiteral("/readme.txt")));
    // The newest real backup is an hour old: no backup, whatever notes.json says.
    EXPECT_FALSE(writeIfDue(pinnedNow().adding(3600)));
    EXPECT_EQ(count(), 30);
}

TEST_F(LocalBackupsTest, BackupsFromTheFutureDoNotStopNewOnesAndGoFirst) {
    // Thirty backups written while the clock ran a year ahead.
    const double future = pinnedNow().unixSeconds() + 365 * 86400.0;
    QStringList ahead;
    for (int i = 0; i < 30; ++i) ahead.append(plant(future + i * 60.0));
    EXPECT_TRUE(writeIfDue(pinnedNow()));
    EXPECT_EQ(count(), 30);
    EXPECT_FALSE(exists(ahead.first()));  // the oldest of the future ones made room
    // A day later the next one is due again, and the new backups survive.
    EXPECT_TRUE(writeIfDue(pinnedNow().adding(86400)));
    EXPECT_EQ(count(), 30);
    int current = 0;
    for (const QString& path : LocalBackups::list(store()))
        current += *LocalBackups::stamp(QFileInfo(path).fileName()) <= pinnedNow().adding(86400) ? 1 : 0;
    EXPECT_EQ(current, 2);
}

TEST_F(LocalBackupsTest, AClockSetBackDoesNotPruneTheBackupJustWritten) {
    const double base = pinnedNow().unixSeconds();
    for (int i = 0; i < 30; ++i) plant(base - i * 86400.0);
    // The clock now reads a month earlier than every backup.
    const Instant setBack = pinnedNow().adding(-40 * 86400.0);
    const QString written = LocalBackups::write("after the change", store(), setBack);
    EXPECT_TRUE(exists(written));
    EXPECT_EQ(count(), 30);
}

TEST_F(LocalBackupsTest, AFailedWriteLeavesNoFileAndRemovesNothing) {
    for (int i = 0; i < 30; ++i) plant(pinnedNow().unixSeconds() - (i + 1) * 86400.0);
    // A file where the folder should be makes the folder unusable.
    Folder other;
    const QString blocked = other.path(QStringLiteral("store.json"));
    writeFile(other.path(QStringLiteral("store.backups")), "not a folder");
    EXPECT_ANY_THROW(LocalBackups::write("x", blocked, pinnedNow()));
    EXPECT_EQ(readFile(other.path(QStringLiteral("store.backups"))), QByteArray("not a folder"));
    EXPECT_EQ(count(), 30);
}

TEST_F(LocalBackupsTest, OutsideTheIsolatedFolderNothingIsTouched) {
    EXPECT_THROW(LocalBackups::write("x", QStringLiteral("/var/tmp/qiro-not-here/store.json"), pinnedNow()), Error);
    EXPECT_FALSE(exists(QStringLiteral("/var/tmp/qiro-not-here")));
}

}  // namespace
}  // namespace qiro
