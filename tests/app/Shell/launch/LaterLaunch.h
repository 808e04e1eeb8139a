#pragma once
// A later launch of the same store, as another process would make it: it
// claims `folder` from a thread of its own, so the running instance answers
// from the test's event loop. None when it threw (another instance holds the
// folder but cannot be reached) or did not end in time (a failure noted).

#include "Qiro/Shell/SingleInstance.h"
#include "QiroCore/Foundation/Error.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace qiro::test {

inline std::optional<SingleInstance::Role> claimAsALaterLaunch(const QString& folder,
                                                                const SingleInstance::Message& message,
                                                                int patienceMs = 15000) {
    std::atomic<bool> done = false;
    std::optional<SingleInstance::Role> role;
    std::unique_ptr<QThread> launch(QThread::create([&] {
        SingleInstance other(folder);
        try {
            role = other.claim(message);
        } catch (const Error&) {
        }
        done = true;
    }));
    launch->start();
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, patienceMs);
    launch->wait();
    EXPECT_TRUE(finished);
    return role;
}

}  // namespace qiro::test
