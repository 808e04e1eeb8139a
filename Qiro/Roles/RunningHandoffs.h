#pragma once
// Which tasks have a hand-off run going, for the completions that hold them:
// an open server run, or a direct run's job. The hand-off run routes play it;
// this base class is the program where nothing runs. Main thread only.

#include <QUuid>

namespace qiro {

class RunningHandoffs {
public:
    virtual ~RunningHandoffs() = default;

    virtual bool hasServerRun(const QUuid& taskID) const {
        Q_UNUSED(taskID)
        return false;
    }
    virtual bool hasJob(const QUuid& taskID) const {
        Q_UNUSED(taskID)
        return false;
    }
};

}  // namespace qiro
