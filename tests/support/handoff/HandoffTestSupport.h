#pragma once
// Shared by the hand-off test programs: every file they touch lives under one
// isolated folder (test data isolation is on for the whole program), waits spin
// the event loop instead of sleeping, and small file helpers.

#include "support/EventLoopWait.h"

#include "QiroCore/Handoff/AgentError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro::test {

// The program's isolated folder (made at start-up).
QString isolatedRoot();

// A fresh folder inside the isolated root, removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};


// Waits for the future while the event loop runs, then returns its result or
// rethrows its exception. Fails the test when it never finishes.
template <typename T>
T awaitResult(QFuture<T> future, int timeoutMs = 20000) {
    if (!waitUntil([&] { return future.isFinished(); }, timeoutMs))
        throw std::runtime_error("the operation did not finish in time");
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        return future.result();
    }
}

// The AgentError code `f` fails with; none (and a test failure for another
// exception) when it does not fail that way.
template <typename F>
std::optional<AgentError::Code> failureCode(F f) {
    try {
        f();
    } catch (const AgentError& e) {
        return e.code();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not an AgentError: " << e.what();
    }
    return std::nullopt;
}

void writeFile(const QString& path, const QByteArray& bytes, int mode = 0600);
QByteArray readFile(const QString& path);
int modeOf(const QString& path);  // permission bits, or -1 when missing
bool exists(const QString& path);

// Sets the process umask for the scope.
class Umask {
public:
    explicit Umask(int mask);
    ~Umask();

private:
    int m_previous;
};

}  // namespace qiro::test
