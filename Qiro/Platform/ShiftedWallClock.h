#pragma once
// A wall clock running a set number of seconds ahead of (or behind) another,
// the shift read from a file and read again while the program runs. Only the
// journeys of the real program use it (QIRO_TEST_CLOCK_SHIFT names the file,
// see WallClock::createDefault): they move Qiro's clock to a minute before a
// due time or before midnight and watch the views follow.
//
// The file holds one number, seconds to add; a missing or unreadable file is
// a shift of 0. A change of the shift is a jump of the clock: every armed
// timer is armed again for its moment on the shifted clock, and `jumped`
// tells the others to look again.
//
// Main thread.

#include "Qiro/Platform/WallClock.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace qiro {

class ShiftedWallClock final : public WallClock {
    Q_OBJECT

public:
    ShiftedWallClock(std::unique_ptr<WallClock> base, QString shiftFile);
    ~ShiftedWallClock() override;

    Instant now() const override;
    std::unique_ptr<WallTimer> createTimer() override;
    double shift() const { return m_shift; }
    // Reads the file now (the clock also looks every quarter of a second).
    void readShift();

private:
    class Timer;

    std::unique_ptr<WallClock> m_base;
    QString m_file;
    double m_shift = 0;
    QTimer m_poll;
    QList<QPointer<Timer>> m_timers;
};

}  // namespace qiro
