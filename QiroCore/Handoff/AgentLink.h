#pragma once
// The one path between the application and the hand-off server. The link owns
// the journal (what must survive a restart), queues the owner's commands in its
// outbox, reads the server's numbered events and hands the resulting runs to
// the application through `apply`. One background job at a time alternates
// between sending and reading, listens on the WebSocket while a run is open and
// backs off after failures (1, 2, 4 … 60 s).
//
// Every job carries the generation it was started with; `restart`, `suspend`
// and a push that finds nothing left to watch raise the generation, and a job
// whose generation is no longer current ends at its next check (after every
// wait, before it touches the outbox). So only one job ever sends.
//
// Lives on the "qiro.agent" thread (or any thread with an event loop); every
// member is used on that thread only. Held by shared pointer: a running job
// holds the link, so it lives at least until its job ends; the last holder's
// release deletes it on its own thread.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/ThreadScheduler.h"
#include "QiroCore/Handoff/AgentJournalFile.h"
#include "QiroCore/Handoff/AgentPathMonitor.h"
#include "QiroCore/Handoff/HandedOffTasks.h"
#include "QiroCore/Handoff/AgentTransport.h"

#include <QObject>
#include <qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class AgentLink final : public QObject, public std::enable_shared_from_this<AgentLink> {
public:
    // Hands runs to the application; the link waits until it returns.
    using Apply = std::function<QCoro::Task<void>(QList<AgentRun>)>;
    // The ids of the tasks whose hand-offs were under way when the journal was
    // lost; none means the application could not give them (restore fails).
    using Interrupted = std::function<QCoro::Task<std::optional<QStringList>>()>;
    // The ids of the tasks whose hand-offs this device still holds (a draft,
    // a hold, a working state); none when the application could not say.
    using HeldHere = std::function<QCoro::Task<std::optional<QStringList>>()>;

    struct Services {
        std::shared_ptr<ThreadScheduler> scheduler;  // none: the system one
        std::shared_ptr<const Clock> clock;          // wall time of queued hand-offs; none: the system clock
        // Makes the network monitor `resume` starts; none: no monitor.
        AgentPathMonitor::Factory pathMonitor;
        // Without it no stored run counts as held here.
        HeldHere heldHere;
    };

    static constexpr double kPageGap = 1.0;       // seconds between two applied batches
    static constexpr qsizetype kPageSize = 50;    // largest page of events
    static constexpr double kExpiry = 900;        // seconds a hand-off may stay queued while sending fails
    static constexpr double kLongestWait = 60;
    static constexpr qsizetype kCommandBytes = 24000;
    static constexpr qsizetype kTitleUnits = 2000;
    static constexpr qsizetype kNotesUnits = 8000;
    static constexpr qsizetype kTextUnits = 2000;
    static inline const QString refusedText = QStringLiteral("The server couldn't take this task. It's back with you.");
    static inline const QString expiredText =
        QStringLiteral("I couldn't get a connection. This task is back with you.");

    // The locations pass the test-data isolation guard. Does no input or output.
    // Without `interrupted` the link answers legacy recovery with an empty list.
    static std::shared_ptr<AgentLink> create(QString file, std::optional<QString> legacyFile,
                                             std::optional<QString> keyFile, std::shared_ptr<AgentTransport> transport,
                                             Apply apply, Interrupted interrupted = {}, Services services = {});
    ~AgentLink() override;

    // Loads the journal once, finishes a pending legacy recovery, leaves out
    // the stored runs of tasks this device never handed off and replays the
    // rest on the first load, and asks the server whether it knows this device
    // (a 401 means not yet). Throws AgentError; never starts the job.
    QCoro::Task<void> restore();
    // Enrols with a one-time code, records it and starts the job. Throws AgentError.
    QCoro::Task<void> enroll(QString code);
    // Validates, records and queues a command, then restarts the job; a new
    // hand-off's task joins the record of handed-off tasks first. Throws
    // AgentError(dataLengthExceedsMaximum) for a broken limit, or the write's
    // error (the journal is then as it was).
    void enqueue(const AgentCommand& command);
    // Remembers that a finished run was shown, so it is not replayed. Throws the write's error.
    void markObserved(const QString& runId);
    // Another server takes over: the journal keeps no trace of the old one
    // (cursor 0, not enrolled, no outbox, runs, queued times, stopped or
    // observed ids) and no job runs. After `restore`. Throws the write's error
    // (the journal is then as it was).
    void forgetServer();
    void resume();
    void restart();
    // Stops the job and the monitor and writes the journal (when it was loaded).
    void suspend();

    // Straight to the transport; no journal, no job, no checks.
    QCoro::Task<QByteArray> talk(QString json);
    QCoro::Task<QList<AgentListItem>> list(AgentListRequest request);
    QCoro::Task<BriefEdit> briefEdit(QString said, QString project, QString brief);

    // State, for the owner and tests.
    const AgentJournal& journal() const { return m_file.journal(); }
    const HandedOffTasks& handedOff() const { return m_handedOff; }
    bool isLoaded() const { return m_file.isLoaded(); }
    bool isSuspended() const { return m_suspended; }
    std::int64_t generation() const { return m_generation; }
    bool hasJob() const { return m_job.has_value(); }
    // Jobs whose loop has not ended yet (a retired job counts until it notices).
    int runningJobs() const { return m_runningJobs; }
    bool hasPathMonitor() const { return m_pathMonitor != nullptr; }
    bool isCatchingUp() const { return m_catchingUp; }

private:
    AgentLink(QString file, std::optional<QString> legacyFile, std::optional<QString> keyFile,
              std::shared_ptr<AgentTransport> transport, Apply apply, Interrupted interrupted, Services services);

    AgentJournal& state() { return m_file.journal(); }
    void save() { m_file.save(); }

    // The job (AgentLink.cpp).
    QCoro::Task<void> run(std::int64_t generation, CancelToken cancel);
    QCoro::Task<bool> listenOnce(std::int64_t generation, CancelToken cancel);
    static QCoro::Task<void> notifyPush(std::weak_ptr<AgentLink> link, std::int64_t generation);
    // Outbox (AgentLink+Outbox.cpp).
    QCoro::Task<void> sendCommand(AgentCommand command, CancelToken cancel);
    QCoro::Task<void> expireQueued();
    // Intake (AgentLink+Intake.cpp).
    QCoro::Task<void> catchUp(CancelToken cancel);
    QCoro::Task<void> catchUpPages(CancelToken cancel);
    QCoro::Task<void> pushed(std::int64_t generation);
    QCoro::Task<void> replay();
    // At the first load, before the replay: reads (or first makes) the record
    // of handed-off tasks and leaves out the runs of tasks not in it.
    QCoro::Task<void> leaveOutForeignRuns();
    // An event that could not be read: the open runs it may have belonged to.
    void noteLostReport(std::int64_t sequence);
    void noteReport(const QString& runId);
    // At the end of a catch-up: a lost report that can only have been the
    // last word of one open run ends that run with a line for its owner.
    QList<AgentRun> settleLostReports();

    AgentJournalFile m_file;
    std::optional<QString> m_keyFile;
    std::shared_ptr<AgentTransport> m_transport;
    Apply m_apply;
    Interrupted m_interrupted;
    std::shared_ptr<ThreadScheduler> m_scheduler;
    std::shared_ptr<const Clock> m_clock;
    AgentPathMonitor::Factory m_pathMonitorFactory;
    HeldHere m_heldHere;
    HandedOffTasks m_handedOff;

    std::optional<CancelToken> m_job;
    bool m_suspended = false;
    std::int64_t m_generation = 0;
    double m_lastBatch = 0;
    std::unique_ptr<AgentPathMonitor> m_pathMonitor;
    bool m_catchingUp = false;
    int m_runningJobs = 0;
    struct LostReport {
        std::int64_t sequence = 0;
        QStringList runs;  // open runs not heard from since
    };
    QList<LostReport> m_lostReports;
};

}  // namespace qiro
