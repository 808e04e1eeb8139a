// A large import as a person starts it from the main menu of the real shell:
// the file is read, checked and copied off the main thread while a panel
// shows how far it got, and the copies are written on the store's writer
// queue, so the window keeps drawing throughout (the main thread never holds
// it long enough to freeze) and memory stays within a small multiple of the
// file's size.
// Cancel in that panel leaves the store, its file and its backups as they
// were. Only the chooser is answered by the test.

#include "WindowPulse.h"

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Controls/KivModal.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro::test {
namespace {

constexpr int kImportPatience = 20000;

// An export of `count` tasks of a few kinds over twelve projects with
// sections, comments and completions.
QByteArray generatedExport(int count) {
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 1; p <= 12; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p,
                                  false, false));
    for (int p = 1; p <= 12; ++p)
        s.sections.append(ProjectSection(QUuid::createUuid(), s.projects[p].id, QStringLiteral("Next"), 0, false));
    s.labels = {QStringLiteral("errand"), QStringLiteral("call")};
    const Instant base{760000000.0};
    for (int i = 0; i < count; ++i) {
        const int p = i % 13;
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1: follow up on the quarterly numbers").arg(i),
                   i % 5 == 0 ? QStringLiteral("Notes for task %1, with a second sentence.").arg(i) : QString(),
                   static_cast<Priority>(1 + i % 4), s.projects[p].id, std::nullopt,
                   i % 4 == 0 ? QStringList{s.labels[i % 2]} : QStringList{}, std::nullopt, base.adding(i * 37.25), i, 0);
        if (p > 0 && i % 3 == 0) t.setSectionID(s.sections[p - 1].id);
        if (i % 7 == 0) t.setCompletedAt(base.adding(i * 40.0));
        s.tasks.append(t);
        if (i % 10 == 0)
            s.comments.append(Comment(QUuid::createUuid(), t.id(), QStringLiteral("A comment"), Comment::Author::user,
                                      base.adding(i)));
    }
    return StoreFormat::encode(s);
}

class ImportFlowShell : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1100, 700), kImportPatience);
        ASSERT_NE(shell, nullptr);
        dialogs = std::make_unique<DialogDriver>(*shell->engine());
        ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Renew the passport")));
        modal = shell->engine()->singletonInstance<KivModal*>(qmlTypeId("QiroDesign", 1, 0, "KivModal"));
        ASSERT_NE(modal, nullptr);
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = scratch.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // With QIRO_SHOTS_DIR set, the progress panel as shown, light and dark.
    void shootPanel(QQuickWindow& panel, const QString& name) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (folder.isEmpty() || !shell->tokens())
            return;
        for (const bool dark : {false, true}) {
            shell->tokens()->setDark(dark);
            QTest::qWait(60);
            panel.grabWindow().save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        }
        shell->tokens()->setDark(false);
    }
    int backups() const { return int(LocalBackups::list(storeFile).size()); }

    std::unique_ptr<AppShell> shell;
    std::unique_ptr<DialogDriver> dialogs;
    KivModal* modal = nullptr;
};

TEST_F(ImportFlowShell, ALargeFileIsImportedWhileTheWindowKeepsDrawing) {
    constexpr int kTasks = 60'000;
    const QByteArray bytes = generatedExport(kTasks);
    const QString path = write(QStringLiteral("Large Export.json"), bytes);
    const qsizetype before = shell->store()->snapshot().tasks.size();
    int panels = 0;
    QObject::connect(modal, &KivModal::progressShown, modal, [&](QWindow* panel) {
        ++panels;
        if (panels == 1)
            QTimer::singleShot(100, modal, [&, shown = QPointer<QWindow>(panel)] {
                if (auto* window = qobject_cast<QQuickWindow*>(shown.data()); window && window->isVisible())
                    shootPanel(*window, QStringLiteral("import-progress"));
            });
    });

    fakes.files->answers = {path};
    dialogs->answers = {1};  // Import Copies
    PeakMemory memory;
    {
        WindowPulse pulse(*shell->mainWindow(), *shell->engine());
        shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);
        EXPECT_GT(pulse.frames(), 10) << "the window drew nothing while it imported";
        EXPECT_LT(pulse.longestHoldMs(), kFrozenWindowMs) << "the main thread held the window (frames "
                                                << pulse.longestFrameGapMs() << " ms, turns " << pulse.longestTurnMs()
                                                << " ms of its own time)";
    }
    const double grew = memory.peakGrowthMiB();
    const double fileMiB = bytes.size() / 1048576.0;
    std::printf("import of %.1f MiB: peak memory +%.1f MiB\n", fileMiB, grew);
    EXPECT_LT(grew, 8 * fileMiB + 40) << "memory rose " << grew << " MiB for a file of " << fileMiB << " MiB";

    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Import as copies?"));
    EXPECT_THAT(dialogs->shown[0].detail.toStdString(), ::testing::StartsWith("Add 60,000 tasks in 13 separate projects."));
    EXPECT_GE(panels, 1) << "no progress was shown";
    EXPECT_EQ(shell->store()->snapshot().tasks.size(), before + kTasks);
    EXPECT_EQ(dialogs->unexpected, 0);
}

TEST_F(ImportFlowShell, CancelLeavesTheStoreItsFileAndBackupsAsTheyWere) {
    // Large enough that reading it outlasts the panel's quiet time on a fast machine.
    const QString path = write(QStringLiteral("Large Export.json"), generatedExport(200'000));
    shell->store()->save();
    const Snapshot before = shell->store()->snapshot();
    const int backupsBefore = backups();
    bool pressed = false;
    QObject::connect(modal, &KivModal::progressShown, modal, [&](QWindow* panel) {
        // Cancel as a person presses it, as the panel shows: the reading may
        // end soon after on a fast machine, and then there is nothing to cancel.
        auto* window = qobject_cast<QQuickWindow*>(panel);
        ASSERT_NE(window, nullptr);
        shootPanel(*window, QStringLiteral("import-reading"));
        QQuickItem* cancel = test::findItem(window->contentItem(), QStringLiteral("kivProgressCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isEnabled());
        const QPointF centre = cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        pressed = true;
    });
    fakes.files->answers = {path};
    QElapsedTimer took;
    took.start();
    shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);
    EXPECT_TRUE(pressed) << "no progress panel to cancel";
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "asked " << dialogs->shown.value(0).title.toStdString();
    // Nothing changed and nothing will: the reading stops on its own.
    QTest::qWait(300);
    EXPECT_EQ(shell->store()->snapshot(), before);
    EXPECT_FALSE(shell->store()->importing());
    EXPECT_EQ(backups(), backupsBefore);
    EXPECT_EQ(dialogs->unexpected, 0);
}

}  // namespace
}  // namespace qiro::test
