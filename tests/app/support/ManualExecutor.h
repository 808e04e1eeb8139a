#pragma once
// A background executor that holds every job until the test runs it, in the
// order the test chooses, on the test's own thread. Answers a job posts to
// the main thread arrive at the next processEvents.

#include "Qiro/CapturePalette/SearchLibrary.h"

#include <QCoreApplication>
#include <QList>

#include <functional>

namespace qiro::test {

class ManualExecutor final : public BackgroundExecutor {
public:
    void run(std::function<void()> job) override { jobs.append(std::move(job)); }

    int pending() const { return static_cast<int>(jobs.size()); }
    // Runs the job at `index` of those still held, then delivers its answer.
    void runJob(int index = 0) {
        std::function<void()> job = jobs.takeAt(index);
        job();
        QCoreApplication::processEvents();
    }
    // Runs every held job (also those they start) in order.
    void runAll() {
        while (!jobs.isEmpty())
            runJob(0);
    }

    QList<std::function<void()>> jobs;
};

}  // namespace qiro::test
