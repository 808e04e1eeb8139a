#pragma once
// A shell on a store in a scratch folder, with every platform service faked:
// QIRO_STORE, XDG_RUNTIME_DIR and XDG_CONFIG_HOME point inside the folder, the
// clock is pinned, the release delay is the test's.

#include "app/support/AppTestSupport.h"
#include "app/support/FakePlatform.h"

#include "Qiro/Shell/AppShell.h"
#include "QiroCore/Foundation/Instant.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

namespace qiro::test {

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture();

    // A shell with the fakes (not started).
    std::unique_ptr<AppShell> makeShell(const QStringList& arguments = {}, bool trayAvailable = false);
    // makeShell + start().
    std::unique_ptr<AppShell> startShell(const QStringList& arguments = {}, bool trayAvailable = false);

    // A view-preferences file beside the store: a returning user, who does not
    // get the start page of a first launch.
    void returningUser();
    // A returning user's shell, started, its window shown (at `size` when one
    // is given) and taking input (a failed wait is a test failure; the shell
    // is null then).
    std::unique_ptr<AppShell> startReturningShell(QSize size = {}, int patienceMs = 5000);

    // The first item of that objectName in the window's visual tree, popups included.
    static QQuickItem* findItem(QQuickWindow& window, const QString& objectName);

    // With QIRO_SHOTS_DIR set, saves the shell's window as "<name>-light.png"
    // and "<name>-dark.png" there, for a person to look at.
    static void shoot(AppShell& shell, const QString& name);

    // Runs the event loop until the shell's quit path ends it; the loop's exit
    // code, or 7 when nothing ended it within five seconds.
    static int runUntilQuit();

    // 2025-03-14 09:00 UTC, a Friday.
    static Instant startTime() { return Instant::fromDateTime(QDateTime(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC)); }

    QTemporaryDir scratch;
    QString storeFolder;
    QString storeFile;
    std::unique_ptr<ScopedEnv> storeEnv;
    std::unique_ptr<ScopedEnv> runtimeEnv;
    std::unique_ptr<ScopedEnv> configEnv;
    FakePlatform fakes;
};

}  // namespace qiro::test
