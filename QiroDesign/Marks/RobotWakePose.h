#pragma once
// One frame of the robot glyph's waking or falling-asleep motion, computed
// for a progress value by fixed time windows and easing curves, in a full and
// a reduced-motion form; and the finish wiggle, the small sideways shake the
// glyph plays when its face turns happy or done.
//
// Pure values; any thread. In QML a pose is the value type `robotWakePose`,
// made with `RobotWake.at(progress, sleeping, reduced)`.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

struct RobotWakePose {
    Q_GADGET
    QML_VALUE_TYPE(robotWakePose)
    Q_PROPERTY(double sweep MEMBER sweep)
    Q_PROPERTY(double dip MEMBER dip)
    Q_PROPERTY(double blue MEMBER blue)
    Q_PROPERTY(double antenna MEMBER antenna)
    Q_PROPERTY(double antennaOpacity MEMBER antennaOpacity)
    Q_PROPERTY(double lid MEMBER lid)
    Q_PROPERTY(double eyeOpacity MEMBER eyeOpacity)
    Q_PROPERTY(bool reduced MEMBER reduced)

public:
    double sweep = 0;           // how far the accent sweep has run round the outline; 1.12 whole
    double dip = 0;             // dims the priority outline to 1 - 0.55 x dip
    double blue = 0;            // the accent treatment; opacity of a reduced pose's accent outline
    double antenna = 0;         // the antenna's raise; may overshoot 1
    double antennaOpacity = 1;  // opacity of the antenna
    double lid = 0;             // eye opening, 0 closed to 1 open
    double eyeOpacity = 0;      // opacity of the eyes
    bool reduced = false;       // reduced motion: one accent outline instead of the sweep

    // The pose at `progress` of the waking (or, with `sleeping`, the
    // falling-asleep) motion. Waking settles at 1.5, sleeping at 0.9, both
    // reduced forms at 0.8; any progress is allowed.
    static RobotWakePose at(double progress, bool sleeping, bool reduced);

    // Each number moved `fraction` of the way to `target` (not limited to
    // 0 ... 1); `reduced` stays this pose's.
    Q_INVOKABLE qiro::RobotWakePose interpolated(const qiro::RobotWakePose& target, double fraction) const;

    friend bool operator==(const RobotWakePose&, const RobotWakePose&) = default;
};

// The finish wiggle: three sideways swings shrinking from 1.5 points to
// nothing while `phase` runs from one whole number to the next.
struct RobotFinishWiggle {
    // The horizontal offset, in points, at `phase`; 0 when `disabled`.
    static double offset(double phase, bool disabled);
};

// QML access to the poses.
class RobotWake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE qiro::RobotWakePose at(double progress, bool sleeping, bool reduced) const {
        return RobotWakePose::at(progress, sleeping, reduced);
    }
    Q_INVOKABLE qiro::RobotWakePose rest() const { return {}; }
};

}  // namespace qiro
