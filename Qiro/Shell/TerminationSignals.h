#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, systemd stopping the session, Ctrl+C
// in a terminal) end Qiro through its quit path instead of killing it. The
// signal handler only writes the signal's number into a socket pair; the event
// loop reads it there and emits `received`.
//
// One per process; main thread.

#include <QObject>

class QSocketNotifier;

namespace qiro {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the default actions back.
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    void readSignals();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace qiro
