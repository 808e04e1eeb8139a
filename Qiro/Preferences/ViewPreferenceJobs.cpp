#include "Qiro/Preferences/ViewPreferenceJobs.h"

#include "Qiro/Preferences/ViewPreferences.h"
#include "Qiro/Preferences/ViewPreferencesFiles.h"
#include "QiroCore/Foundation/MainThread.h"
#include "QiroCore/Foundation/SerialQueue.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QMetaObject>

#include <mutex>

namespace qiro {

// The job whose file work is on the queue. The worker fills `restored`; the
// queued completion (or `finish`, after waiting for the queue) reads it.
struct ViewPreferenceJobs::Running {
    quint64 ticket = 0;
    Kind kind = Kind::save;
    std::optional<ViewPreferences> restored;
};

// The weak way back from the queue to the chain on the main thread. The chain
// clears it when it goes away; a job ending later finds no chain.
struct ViewPreferenceJobs::Link {
    explicit Link(ViewPreferenceJobs* j) : jobs(j) {}

    void complete(quint64 ticket) {
        std::lock_guard lock(mutex);
        if (!jobs)
            return;
        ViewPreferenceJobs* target = jobs;
        // Events posted to an object are dropped when it is destroyed first.
        QMetaObject::invokeMethod(target, [target, ticket] { target->complete(ticket); }, Qt::QueuedConnection);
    }

    void detach() {
        std::lock_guard lock(mutex);
        jobs = nullptr;
    }

    std::mutex mutex;
    ViewPreferenceJobs* jobs;
};

SerialQueue& ViewPreferenceJobs::queue() {
    // Never destroyed: a job may still be queued while static objects go away at exit.
    static SerialQueue* const shared = new SerialQueue("qiro.views");
    return *shared;
}

ViewPreferenceJobs::ViewPreferenceJobs(QString mainFile, std::shared_ptr<StoreFileSystem> files, Model model,
                                       QObject* parent)
    : QObject(parent),
      m_mainFile(std::move(mainFile)),
      m_files(files ? std::move(files) : StoreFileSystem::live()),
      m_model(std::move(model)),
      m_link(std::make_shared<Link>(this)) {}

ViewPreferenceJobs::~ViewPreferenceJobs() {
    m_link->detach();
}

void ViewPreferenceJobs::startRestore() {
    if (m_restoreStarted)
        return;
    m_restoreStarted = true;
    enqueue(Kind::restore);
}

void ViewPreferenceJobs::startSave() {
    if (!m_restoreStarted)
        startRestore();
    enqueue(Kind::save);
}

void ViewPreferenceJobs::enqueue(Kind kind) {
    m_waiting.push_back(kind);
    scheduleNext();
}

void ViewPreferenceJobs::scheduleNext() {
    if (m_nextScheduled || m_running || m_waiting.empty())
        return;
    // A job's turn comes at a later turn of the main loop, never inside the
    // change that asked for it.
    m_nextScheduled = true;
    runLater(this, 0, [this] { runNext(); });
}

void ViewPreferenceJobs::runNext() {
    m_nextScheduled = false;
    if (m_running || m_waiting.empty())
        return;
    const Kind kind = m_waiting.front();
    m_waiting.pop_front();
    auto running = std::make_shared<Running>();
    running->ticket = ++m_tickets;
    running->kind = kind;
    m_running = running;

    if (kind == Kind::restore) {
        queue().async([running, file = m_mainFile, files = m_files, link = m_link] {
            running->restored = readViewPreferences(file, *files);
            link->complete(running->ticket);
        });
        return;
    }
    if (m_holdMainFile) {
        complete(running->ticket);
        return;
    }
    // The snapshot is taken now, when the save's turn has come.
    std::optional<QByteArray> transcript = m_holdTranscript ? std::nullopt : m_model.transcript();
    queue().async([running, record = m_model.snapshot(), transcript = std::move(transcript), file = m_mainFile,
                   files = m_files, link = m_link] {
        writeViewPreferences(record, transcript, file, *files);
        link->complete(running->ticket);
    });
}

void ViewPreferenceJobs::holdAfterRestore(const ViewPreferences& restored) {
    if (!restored.unreadableTranscript || !restored.unreadableTranscript->copy.isEmpty())
        return;
    if (restored.unreadableTranscript->file == m_mainFile)
        m_holdMainFile = true;
    else
        m_holdTranscript = true;
}

void ViewPreferenceJobs::complete(quint64 ticket) {
    if (!m_running || m_running->ticket != ticket)
        return;  // `finish` completed it already
    const std::shared_ptr<Running> running = std::move(m_running);
    if (running->kind == Kind::restore && running->restored) {
        holdAfterRestore(*running->restored);
        m_model.merge(std::move(*running->restored));
    }
    scheduleNext();
}

void ViewPreferenceJobs::finish() {
    if (m_running) {
        queue().sync();
        complete(m_running->ticket);
    }
    while (!m_waiting.empty()) {
        const Kind kind = m_waiting.front();
        m_waiting.pop_front();
        if (kind == Kind::restore) {
            ViewPreferences restored;
            queue().sync([&] { restored = readViewPreferences(m_mainFile, *m_files); });
            holdAfterRestore(restored);
            m_model.merge(std::move(restored));  // may ask for a save: it joins the loop
        } else {
            // Every waiting save would write the state of this moment: one write does.
            while (!m_waiting.empty() && m_waiting.front() == Kind::save)
                m_waiting.pop_front();
            if (!m_holdMainFile) {
                const ViewPreferences record = m_model.snapshot();
                const std::optional<QByteArray> transcript =
                    m_holdTranscript ? std::nullopt : m_model.transcript();
                queue().sync([&] { writeViewPreferences(record, transcript, m_mainFile, *m_files); });
            }
        }
    }
}

}  // namespace qiro
