#pragma once
// A link over a scripted transport, on this thread, with a manual scheduler
// and a pinned wall clock: back-off, pacing and expiry are advanced, never waited.

#include "FakeAgentTransport.h"
#include "HandoffTestSupport.h"

#include "QiroCore/Handoff/AgentLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCoroTask>
#include <gtest/gtest.h>

namespace qiro::test {

inline const QString kTask = QStringLiteral("6f1c2c0e-8f1a-4d5e-9b7a-2a3b4c5d6e7f");
inline QString runID(int n) {
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
inline AgentRun runOf(int n, const QString& status, const QString& task = kTask) {
    return AgentRun{runID(n), task, status, std::nullopt, std::nullopt};
}

class LinkTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (link) link->suspend();
        settle();
    }

    // A link whose journal file holds `stored` (none: no file).
    void make(std::optional<AgentJournal> stored = AgentJournal{}, bool withKey = false) {
        if (stored) writeFile(file("runs-v2.json"), stored->encoded());
        if (withKey) writeFile(file("device.json"), "{}");
        AgentLink::Services services;
        services.scheduler = scheduler;
        services.clock = clock;
        if (heldHere)
            services.heldHere = [answer = *heldHere]() -> QCoro::Task<std::optional<QStringList>> { co_return answer; };
        services.pathMonitor = [this](std::function<void()> reachable) {
            reachableCalls.push_back(reachable);
            return std::make_unique<AgentPathMonitor>();
        };
        link = AgentLink::create(
            file("runs-v2.json"), file("runs.json"), file("device.json"), transport,
            [this](QList<AgentRun> runs) -> QCoro::Task<void> {
                applied.append(runs);
                co_return;
            },
            {}, services);
    }
    static AgentJournal enrolledJournal() {
        AgentJournal j;
        j.enrolled = true;
        return j;
    }
    void restore() { runTask(link->restore()); }
    void settle() {
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    }
    void advance(double seconds) {
        scheduler->advance(seconds);
        settle();
    }
    // The wait the job sleeps for now, or a negative number when none.
    double pendingWait() const {
        const double due = scheduler->nextDue();
        return due < 0 ? -1 : due - scheduler->now();
    }
    AgentJournal onDisk() const { return AgentJournal::decode(readFile(file("runs-v2.json"))); }
    AgentCommand startCommand(int n, const QString& title = QStringLiteral("Book the flights")) const {
        AgentEnvelope envelope;
        envelope.runId = runID(n);
        envelope.taskId = kTask;
        envelope.title = title;
        envelope.comments = QList<AgentNote>{};
        return AgentCommand::run(envelope);
    }

    QString file(const QString& name) const { return root + QLatin1Char('/') + name; }

    ScratchFolder folder;
    QString root = folder.path();
    std::shared_ptr<FakeAgentTransport> transport = std::make_shared<FakeAgentTransport>();
    std::shared_ptr<ManualThreadScheduler> scheduler = std::make_shared<ManualThreadScheduler>();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(Instant{800000000});
    QList<QList<AgentRun>> applied;
    std::vector<std::function<void()>> reachableCalls;
    // What the application says it holds here (unset: it is not asked).
    std::optional<std::optional<QStringList>> heldHere;
    std::shared_ptr<AgentLink> link;
};

}  // namespace qiro::test
