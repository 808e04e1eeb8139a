#pragma once
// The software-update object. On Linux the system's package manager updates
// Qiro, so nothing is ever downloaded or run here: no update is ever waiting,
// the program never offers to restart into one, and there is no install action.
// "Check for Updates…" says where updates come from.
//
// Main thread.

#include <QObject>
#include <QString>

namespace qiro {

class AppUpdates : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable CONSTANT)
    Q_PROPERTY(bool canRestart READ canRestart CONSTANT)

public:
    using QObject::QObject;

    // The one object of the process, made on first use.
    static AppUpdates& shared();

    bool updateAvailable() const { return false; }
    bool canRestart() const { return false; }

    // The sentence "Check for Updates…" shows.
    Q_INVOKABLE QString checkForUpdates() const;
};

}  // namespace qiro
