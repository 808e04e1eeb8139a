// Restoring a local backup as a person does it in the real shell: the main
// menu's "Restore Local Backup…" lists the backups in a sheet over the window,
// newest first, by the date and time each was made and the tasks it holds
// (read in the background); Up, Down and Return, or a click and "Restore…",
// restore the chosen row through the restore question. A file that can't be
// read says so and can't be restored. Only the question is answered by the test.

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/DataFiles/BackupList.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QTest>
#include <QTimeZone>

#include <gmock/gmock.h>

namespace qiro::test {
namespace {

constexpr int kPatience = DialogDriver::kPatience;

// A backup document of `count` tasks named "<prefix> 1" …, all in the Inbox.
QByteArray backupOf(const QString& prefix, int count) {
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    const Instant base{790000000.0};
    for (int i = 0; i < count; ++i)
        s.tasks.append(TaskItem(QUuid::createUuid(), prefix + QStringLiteral(" %1").arg(i + 1), QString(), Priority(4),
                                Project::inboxID(), std::nullopt, QStringList{}, std::nullopt, base.adding(i), i, 0));
    return StoreFormat::encode(s);
}

// A time on this computer's clock face.
Instant localTime(int year, int month, int day, int hour, int minute) {
    return Instant::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::systemTimeZone()));
}

class BackupsSheet : public ShellFixture {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        shell = startReturningShell(QSize(1000, 700));
        ASSERT_NE(shell, nullptr);
        dialogs = std::make_unique<DialogDriver>(*shell->engine());
        files = shell->engine()->singletonInstance<DataFiles*>(qmlTypeId("Qiro", 1, 0, "DataFiles"));
        ASSERT_NE(files, nullptr);
        // Only the backups a test writes.
        QDir(LocalBackups::folder(storeFile)).removeRecursively();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString backup(Instant when, const QByteArray& bytes) const {
        return LocalBackups::write(bytes, storeFile, when);
    }
    QQuickWindow& window() const { return *shell->mainWindow(); }
    QQuickItem* item(const QString& name) const { return findItem(window(), name); }
    void click(QQuickItem* target) const {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // From the main menu, as a person opens it.
    void openFromTheMenu() {
        // After a question the window gets the keys back, as a desktop gives them.
        window().requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &window(); }, kPatience));
        QQuickItem* menu = item(QStringLiteral("mainMenu"));
        click(menu);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("open").toBool(); }, kPatience));
        QQuickItem* group = item(QStringLiteral("menu.data"));
        click(group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->property("open").toBool(); }, kPatience));
        click(item(QStringLiteral("menu.restoreBackup")));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* sheet = item(QStringLiteral("backupsSheet"));
            return sheet && sheet->isVisible() && sheet->hasActiveFocus();
        }, kPatience));
    }
    QString rowText(int row, const char* part) const {
        QQuickItem* r = item(QStringLiteral("backupRow_%1").arg(row));
        if (!r)
            return QStringLiteral("<no row>");
        for (QQuickItem* child : r->childItems())
            if (child->objectName() == QLatin1String(part))
                return child->property("text").toString();
        return QStringLiteral("<no text>");
    }
    bool allRead() const { return files->backups()->allRead(); }
    QStringList titles() const {
        QStringList found;
        for (const TaskItem& task : shell->store()->snapshot().tasks)
            found << task.content();
        return found;
    }

    std::unique_ptr<AppShell> shell;
    std::unique_ptr<DialogDriver> dialogs;
    DataFiles* files = nullptr;
};

TEST_F(BackupsSheet, RowsShowWhenEachBackupWasMadeAndItsTaskCountNewestFirst) {
    struct Case {
        Instant made;
        QByteArray bytes;
        const char* madeText;
        const char* tasksText;
    };
    const QList<Case> cases{
        {localTime(2026, 3, 2, 8, 5), backupOf(QStringLiteral("Old"), 1), "Monday, 2 March 2026, 08:05", "1 task"},
        {localTime(2026, 12, 17, 10, 42), backupOf(QStringLiteral("Many"), 1443), "Thursday, 17 December 2026, 10:42",
         "1,443 tasks"},
        {localTime(2026, 12, 16, 23, 59), QByteArray("{\"version\": 5, \"tasks\": [trunc"),
         "Wednesday, 16 December 2026, 23:59", "Can't be read"},
        {localTime(2026, 7, 1, 0, 0), backupOf(QStringLiteral("None"), 0), "Wednesday, 1 July 2026, 00:00", "0 tasks"},
    };
    for (const Case& c : cases)
        backup(c.made, c.bytes);
    ASSERT_EQ(LocalBackups::list(storeFile).size(), cases.size());
    // Newest first.
    const QList<int> order{1, 2, 3, 0};

    openFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return allRead(); }, kPatience));
    for (int row = 0; row < order.size(); ++row) {
        const Case& c = cases.at(order.at(row));
        SCOPED_TRACE(c.madeText);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowText(row, "backupTasks") == QLatin1String(c.tasksText); }, kPatience))
            << rowText(row, "backupTasks").toStdString();
        EXPECT_EQ(rowText(row, "backupMade"), QLatin1String(c.madeText));
        QQuickItem* r = item(QStringLiteral("backupRow_%1").arg(row));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->property("accessibleName").toString(),
                  QLatin1String(c.madeText) + QStringLiteral(", ") + QLatin1String(c.tasksText));
    }
    EXPECT_EQ(item(QStringLiteral("backupRow_4")), nullptr);
    shoot(*shell, QStringLiteral("backups-sheet"));

    // The unreadable one: it says so, Return and Restore… do nothing.
    QQuickItem* restore = item(QStringLiteral("backupsRestore"));
    ASSERT_NE(restore, nullptr);
    EXPECT_TRUE(restore->isEnabled()) << "the newest can be restored";
    EXPECT_FALSE(item(QStringLiteral("backupsUnreadable"))->isVisible());
    QTest::keyClick(&window(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("backupsUnreadable"))->isVisible(); }, kPatience));
    EXPECT_EQ(item(QStringLiteral("backupsUnreadable"))->property("text").toString(), BackupList::kUnreadableSentence);
    EXPECT_FALSE(restore->isEnabled());
    const qsizetype before = shell->store()->snapshot().tasks.size();
    QTest::keyClick(&window(), Qt::Key_Return);
    click(restore);
    shoot(*shell, QStringLiteral("backups-sheet-unreadable"));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "a backup that can't be read is not restored";
    EXPECT_EQ(shell->store()->snapshot().tasks.size(), before);
    EXPECT_TRUE(files->backups()->presented());

    // Escape closes the sheet and changes nothing.
    QTest::keyClick(&window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("backupsSheet")); }, kPatience));
    EXPECT_EQ(dialogs->unexpected, 0);
}

TEST_F(BackupsSheet, ReturnOnARowRestoresThatBackupAfterTheQuestion) {
    backup(localTime(2026, 12, 10, 9, 0), backupOf(QStringLiteral("Tenth"), 2));
    backup(localTime(2026, 12, 12, 9, 0), backupOf(QStringLiteral("Twelfth"), 3));
    backup(localTime(2026, 12, 14, 9, 0), backupOf(QStringLiteral("Fourteenth"), 1));
    openFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return allRead(); }, kPatience));

    // Down to the middle one (the 12th), declined at the question first.
    QTest::keyClick(&window(), Qt::Key_Down);
    dialogs->answers = {0};
    QTest::keyClick(&window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() == 1; }, kPatience));
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Restore backup as copies?"));
    EXPECT_THAT(dialogs->shown[0].detail.toStdString(), ::testing::StartsWith("Add 3 tasks in 1 separate project."));
    EXPECT_FALSE(titles().contains(QStringLiteral("Twelfth 1")));
    ASSERT_TRUE(files->backups()->presented()) << "declined: the list stays for another choice";
    // The window is given the keys back, as a desktop does once the question
    // has gone (the offscreen platform doesn't); the list has them again.
    window().requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* list = item(QStringLiteral("backupsList"));
        return QGuiApplication::focusWindow() == &window() && list && list->hasActiveFocus();
    }, kPatience));

    // Then confirmed: that backup's tasks, as copies, and the sheet closes.
    dialogs->answers = {1};
    QTest::keyClick(&window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() == 2; }, kPatience))
        << "focus on " << (window().activeFocusItem() ? window().activeFocusItem()->metaObject()->className() : "nothing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("backupsSheet")); }, kPatience))
        << files->backups()->presented() << " " << titles().join(u',').toStdString();
    const QStringList now = titles();
    for (const char* title : {"Twelfth 1", "Twelfth 2", "Twelfth 3"})
        EXPECT_TRUE(now.contains(QLatin1String(title))) << title;
    for (const char* title : {"Tenth 1", "Fourteenth 1"})
        EXPECT_FALSE(now.contains(QLatin1String(title))) << title;
    // The notice names the file that was restored.
    QQuickItem* notice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (notice = item(QStringLiteral("undoToastText"))) && notice->isVisible(); },
                                kPatience));
    EXPECT_THAT(notice->property("text").toString().toStdString(), ::testing::StartsWith("Restored 3 tasks as copies from"));

    // A click on a row and Restore… restore that row.
    openFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return allRead() && files->backups()->count() == 4; }, kPatience))
        << "the safety backup of the restore is listed too";
    QQuickItem* tenth = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int row = 0; row < 4 && !tenth; ++row)
            if (rowText(row, "backupMade") == QLatin1String("Thursday, 10 December 2026, 09:00"))
                tenth = item(QStringLiteral("backupRow_%1").arg(row));
        return tenth != nullptr;
    }, kPatience));
    click(tenth);
    dialogs->answers = {1};
    click(item(QStringLiteral("backupsRestore")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().contains(QStringLiteral("Tenth 2")); }, kPatience));
    EXPECT_EQ(dialogs->unexpected, 0);
}

TEST_F(BackupsSheet, WithoutBackupsItSaysWhenOneIsMadeAndOffersAnotherFile) {
    openFromTheMenu();
    QQuickItem* empty = item(QStringLiteral("backupsEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("text").toString(), BackupList::kEmptyText);
    EXPECT_FALSE(item(QStringLiteral("backupsRestore"))->isEnabled());
    shoot(*shell, QStringLiteral("backups-sheet-empty"));

    fakes.files->answers = {QString()};
    click(item(QStringLiteral("backupsChooseOther")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.files->opened.size() == 1; }, kPatience));
    EXPECT_EQ(fakes.files->opened[0].message, DataFiles::kRestoreMessage);
    EXPECT_EQ(fakes.files->opened[0].folder, LocalBackups::folder(storeFile));
    EXPECT_EQ(item(QStringLiteral("backupsSheet")), nullptr);
}

// For a person to look at: thirty backups, the most the folder keeps.
TEST_F(BackupsSheet, DISABLED_ThirtyBackups) {
    for (int i = 0; i < 30; ++i)
        backup(localTime(2026, 11, 18 + i % 12, 6 + i / 12 * 5, 7 * i % 60), backupOf(QStringLiteral("T"), 100 + 37 * i));
    openFromTheMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return allRead(); }, kPatience));
    shoot(*shell, QStringLiteral("backups-sheet-thirty"));
}

}  // namespace
}  // namespace qiro::test
