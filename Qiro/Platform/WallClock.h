#pragma once
// Wall-clock time for things that happen at a moment of the calendar
// (reminders, the start of the next day). A plain QTimer counts monotonic time,
// which stands still while the machine sleeps; a WallTimer fires at its moment
// of the real clock, also when that moment passed during a suspend, and the
// clock says when it was set or the machine resumed, so that callers look again.
//
// Main thread. Tests put in a clock they move by hand.

#include "QiroCore/Foundation/Instant.h"

#include <QObject>

#include <memory>

namespace qiro {

class WallTimer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Fires once at `at` (at once, on the next turn, when `at` has passed).
    // Arming again replaces the earlier moment.
    virtual void arm(Instant at) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void fired();
};

class WallClock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual Instant now() const = 0;
    virtual std::unique_ptr<WallTimer> createTimer() = 0;

    // The system's clock (timerfd on CLOCK_REALTIME here); shifted by the
    // seconds in the file QIRO_TEST_CLOCK_SHIFT names, when it names one
    // (the journeys' way to move the real program's clock).
    static std::unique_ptr<WallClock> createDefault();

Q_SIGNALS:
    // The clock was set or the machine woke up: moments may have passed unseen.
    void jumped();
};

}  // namespace qiro
