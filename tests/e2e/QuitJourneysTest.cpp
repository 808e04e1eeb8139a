// Signals end the real program within a few seconds whatever it shows, as a
// logout or a service manager sends them: with the export chooser open, with
// a question over the window, and with the quit notice of a store it cannot
// save open, where the changes not written stay in the recovery file beside
// the store and the store file keeps what it held.

#include "JourneyFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace qiro::e2e {
namespace {

const QString kQuitButton = QStringLiteral("push button");
// "Within a few seconds": saving, closing the store and taking the window down.
constexpr int kEndsWithinMs = 5000;

class QuitJourneys : public JourneyFixture {
protected:
    // Sends `signal` to the running Qiro; how long it took to end, or none
    // when it still ran after twice the time allowed.
    std::optional<qint64> endOn(int signal) {
        const qint64 pid = run().pid();
        if (pid <= 0)
            fail(QStringLiteral("Qiro ended before the signal"));
        QElapsedTimer since;
        since.start();
        ::kill(pid_t(pid), signal);
        while (run().running()) {
            if (since.elapsed() > 2 * kEndsWithinMs)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        return since.elapsed();
    }
    void expectEndsOn(int signal, const QString& state) {
        SCOPED_TRACE(state.toStdString());
        const std::optional<qint64> took = endOn(signal);
        if (!took) {
            shoot(QStringLiteral("still-running"));
            run().kill();
            ADD_FAILURE() << "Qiro still ran " << 2 * kEndsWithinMs << " ms after the signal with " << state.toStdString();
            return;
        }
        EXPECT_LE(*took, kEndsWithinMs) << "ended only after " << *took << " ms";
        EXPECT_FALSE(run().crashed());
        EXPECT_EQ(run().exitCode(), std::optional<int>(0));
    }
    QStringList recoveryFiles() {
        return QDir(run().storeFolder()).entryList({QStringLiteral("store.json.recovered-*")}, QDir::Files);
    }
};

TEST_F(QuitJourneys, SignalsEndQiroInEveryStateKeepingUnsavedChanges) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the store file to another user";
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Renew the passport")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 1; }, QStringLiteral("one task"));
    quit();

    struct State {
        const char* name;
        int signal;
        std::function<void()> reach;
    };
    const State states[] = {
        {"the export chooser open", SIGTERM,
         [&] {
             click(kQuitButton, QStringLiteral("Main Menu"));
             click(kQuitButton, QStringLiteral("Data"));
             click(kQuitButton, QStringLiteral("Export Tasks and Projects\u2026"));
             find(kQuitButton, QStringLiteral("Documents"));
         }},
        {"a question open", SIGHUP,
         [&] {
             click(kQuitButton, QStringLiteral("Main Menu"));
             click(kQuitButton, QStringLiteral("Check for Updates\u2026"));
             dialogButton(QStringLiteral("Close"));
         }},
    };
    for (const State& state : states) {
        start();
        state.reach();
        shoot(QString::fromLatin1(state.name).replace(u' ', u'-'));
        expectEndsOn(state.signal, QString::fromLatin1(state.name));
    }

    // A store file Qiro may not write (another user's): it opens read-only,
    // keeps a new task in memory, and quitting asks first.
    const QString database = run().storeDatabase();
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 65534, 65534), 0);
    start();
    openPage(QStringLiteral("Inbox"));
    addTasks({QStringLiteral("Water the ferns")});
    key("q", {"Control_L"});
    find(kQuitButton, QStringLiteral("Quit anyway"));
    shoot(QStringLiteral("quit-notice"));
    EXPECT_TRUE(recoveryFiles().size() <= 1);
    expectEndsOn(SIGTERM, QStringLiteral("the quit notice open"));

    const QStringList kept = recoveryFiles();
    ASSERT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
    QFile recovery(run().storeFolder() + u'/' + kept.first());
    ASSERT_TRUE(recovery.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recovery.readAll().contains("Water the ferns")) << "the change made is not in the recovery file";
    EXPECT_EQ(store().taskCount(), 1) << "the store file changed";
}

}  // namespace
}  // namespace qiro::e2e
