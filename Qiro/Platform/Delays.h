#pragma once
// The application's delay scheduler as an object QML can hand on: the view
// models QML makes that wait (a chip's hover rest, the title's and the
// description's idle writes) take it as `delays: AppModel.delays`, so tests
// that advance a manual scheduler advance theirs too.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace qiro {

class Delays final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    Delays(std::shared_ptr<DelayScheduler> scheduler, QObject* parent)
        : QObject(parent), m_scheduler(std::move(scheduler)) {}

    DelayScheduler& scheduler() const { return *m_scheduler; }

private:
    std::shared_ptr<DelayScheduler> m_scheduler;
};

}  // namespace qiro
