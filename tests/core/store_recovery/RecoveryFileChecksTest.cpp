// A recovery file is checked as an import is before anything comes back: a
// hand-edited file with a second Inbox, a task of a missing project or
// another broken link is refused with one sentence, and the store, its
// backups and the file itself stay as they were. A sound file still comes
// back.

#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

const QString kDamaged = QStringLiteral("The file with the changes Qiro kept is damaged, so nothing was brought back.");

class RecoveryFileChecks : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString storeFile = folder.filePath(QStringLiteral("store.json"));
    Instant clock = Instant::fromUnix(1'780'000'000);

    std::unique_ptr<Store> open() {
        return std::make_unique<Store>(storeFile, CivilCalendar(QStringLiteral("UTC")),
                                       std::make_shared<FileStoreOpener>(), StoreFileSystem::live(),
                                       [this] { return clock; });
    }
    static void settle(Store& store) {
        for (int i = 0; i < 200 && (store.writesInFlight() > 0 || store.saveScheduled()); ++i) {
            storeWriterQueue().sync();
            QCoreApplication::processEvents();
        }
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
    // A recovery file of an earlier run holding `document`, named as the
    // store names them.
    QString writeRecovery(const Snapshot& document) {
        const QString path = storeFile + QStringLiteral(".recovered-1779990000.000000-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(StoreFormat::encode(document));
        return path;
    }
};

TEST_F(RecoveryFileChecks, AFileThatFailsAnImportsChecksIsRefusedAndNothingChanges) {
    auto store = open();
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Pay rent")));
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Call Dad")));
    settle(*store);
    const Snapshot base = store->snapshot();

    struct Case {
        const char* name;
        std::function<void(Snapshot&)> damage;
    };
    const Case cases[] = {
        {"a second Inbox",
         [](Snapshot& d) {
             d.projects.append(Project(QUuid::createUuid(), QStringLiteral("Inbox"), ProjectColor::slate, 9, true, false));
         }},
        {"a task of a missing project", [](Snapshot& d) { d.tasks[0].setProjectID(QUuid::createUuid()); }},
        {"the Inbox's id on a project that is no Inbox", [](Snapshot& d) {
             for (Project& p : d.projects)
                 if (p.isInbox)
                     p.isInbox = false;
         }},
        {"a subtask of no task", [](Snapshot& d) { d.tasks[1].setParentID(QUuid::createUuid()); }},
        {"two tasks with one id", [](Snapshot& d) { d.tasks[1].setId(d.tasks[0].id()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot document = base;
        document.tasks[0].setContent(QStringLiteral("Pay rent today"));  // what the lost session changed
        c.damage(document);
        const QString recovery = writeRecovery(document);
        const Snapshot before = store->snapshot();
        const QStringList backups = LocalBackups::list(storeFile);
        try {
            store->bringBack(recovery);
            ADD_FAILURE() << "brought back";
        } catch (const PortabilityError& e) {
            EXPECT_EQ(e.userMessage(), kDamaged);
        }
        EXPECT_EQ(store->snapshot(), before);
        EXPECT_EQ(LocalBackups::list(storeFile), backups) << "refused before the safety backup";
        EXPECT_TRUE(QFile::exists(recovery)) << "the file stays where it is";
        EXPECT_TRUE(store->recoveryFiles().contains(recovery)) << "and is offered again";
        ASSERT_TRUE(QFile::remove(recovery));
    }

    // The same file undamaged comes back.
    Snapshot sound = base;
    sound.tasks[0].setContent(QStringLiteral("Pay rent today"));
    const QString recovery = writeRecovery(sound);
    EXPECT_EQ(store->bringBack(recovery), Store::SaveOutcome::written);
    EXPECT_EQ(store->task(base.tasks[0].id())->content(), QStringLiteral("Pay rent today"));
}

}  // namespace
}  // namespace qiro
