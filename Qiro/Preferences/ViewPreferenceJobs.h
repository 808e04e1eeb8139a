#pragma once
// The chain of view-preferences jobs: the one restore after the first frame
// and a save after every change of a persisted value. Jobs run one at a time
// in the order they were started, so reads and writes never overlap and a
// later save always writes a state at least as new as an earlier one.
//
// A job's turn comes on the main thread, after the previous job ended: a save
// then takes its snapshot of the model (at that moment, not when it was
// asked for) and hands the writing to the views queue; a restore reads the
// file there and merges what it read on the main thread. Nothing is merged,
// delayed or dropped: every request adds one job.
//
// A save asked for before the restore has started starts the restore first,
// so a save can never write the launch-time state over the file's page
// options, saved filters and recent tasks.
//
// A transcript that did not read and could not be copied aside is never
// written over: saves then leave its file alone (and the main file too, when
// the transcript was the main file's "talk").
//
// Threading: the chain lives on the main thread; file work runs on one serial
// queue of its own ("qiro.views"). A job finishing after the chain is gone is
// dropped. The chain is a child of the application model, so jobs never
// outlive it.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class SerialQueue;
class StoreFileSystem;
struct ViewPreferences;

class ViewPreferenceJobs final : public QObject {
    Q_OBJECT

public:
    // What the jobs read from and give to the model, on the main thread.
    struct Model {
        std::function<ViewPreferences()> snapshot;                 // the record to save now
        std::function<std::optional<QByteArray>()> transcript;     // the encoded transcript, if any
        std::function<void(ViewPreferences restored)> merge;       // the restore's result
    };

    ViewPreferenceJobs(QString mainFile, std::shared_ptr<StoreFileSystem> files, Model model, QObject* parent);
    ~ViewPreferenceJobs() override;

    // Starts the restore unless it has been started already (once per process).
    void startRestore();
    // Starts a save (after a restore, when none has started yet).
    void startSave();
    bool restoreStarted() const { return m_restoreStarted; }
    // No job running or waiting.
    bool idle() const { return !m_running && m_waiting.empty(); }
    // For quitting: finishes the running job and every waiting one before it
    // returns, blocking on the views queue. Waiting saves are written once,
    // with the state of this moment.
    void finish();

    // The serial queue of the file work.
    static SerialQueue& queue();

private:
    enum class Kind { restore, save };
    struct Running;
    struct Link;

    void enqueue(Kind kind);
    void scheduleNext();
    void runNext();
    void complete(quint64 ticket);

    QString m_mainFile;
    std::shared_ptr<StoreFileSystem> m_files;
    Model m_model;
    std::shared_ptr<Link> m_link;
    std::deque<Kind> m_waiting;
    std::shared_ptr<Running> m_running;  // the job whose file work is on the queue
    quint64 m_tickets = 0;
    void holdAfterRestore(const ViewPreferences& restored);

    bool m_restoreStarted = false;
    bool m_nextScheduled = false;
    // What the saves of this run must not write (see above).
    bool m_holdTranscript = false;
    bool m_holdMainFile = false;
};

}  // namespace qiro
