#include "QiroDesign/Marks/RobotWakePose.h"

#include "QiroDesign/Marks/CubicBezierTiming.h"

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

double clamp01(double x) {
    if (std::isnan(x))
        return 0;
    return std::clamp(x, 0.0, 1.0);
}

// Progress through the window from a to b.
double window(double t, double a, double b) {
    return clamp01((t - a) / (b - a));
}

const CubicBezierTiming kSweepCurve{0.35, 0, 0.65, 1};

double ei(double x) { return CubicBezierTiming::easeIn.value(x); }
double eo(double x) { return CubicBezierTiming::easeOut.value(x); }
double eio(double x) { return CubicBezierTiming::easeInOut.value(x); }

RobotWakePose waking(double t) {
    RobotWakePose pose;
    const double s = kSweepCurve.value(window(t, 0.2, 0.6));
    pose.sweep = 1.12 * s;
    pose.dip = eo(window(t, 0.2, 0.32));
    pose.blue = t >= 0.6 ? 1 : 0;
    // A damped spring that overshoots once (about 1.095 near 0.725) and settles on 1.
    const double d = std::max(t - 0.6, 0.0);
    pose.antenna = 1 - std::exp(-6 * M_PI * d) * (std::cos(8 * M_PI * d) + 0.75 * std::sin(8 * M_PI * d));
    pose.antennaOpacity = 1;
    if (t < 0.8)
        pose.lid = 0;
    else if (t < 1.1)
        pose.lid = 0.18 + 0.44 * eo(window(t, 0.8, 1.1));
    else if (t < 1.22)
        pose.lid = 0.62 - 0.32 * eio(window(t, 1.1, 1.22));
    else
        pose.lid = 0.3 + 0.7 * eo(window(t, 1.22, 1.5));
    pose.eyeOpacity = window(t, 0.8, 0.88);
    return pose;
}

RobotWakePose sleeping(double t) {
    RobotWakePose pose;
    const double s = kSweepCurve.value(window(t, 0.2, 0.6));
    pose.sweep = 1.12 * (1 - s);
    pose.dip = eo(window(t, 0.2, 0.32)) * (1 - eo(window(t, 0.76, 0.9)));
    pose.blue = 0;
    pose.antenna = 1 - ei(window(t, 0.76, 0.9));
    pose.antennaOpacity = 1;
    pose.lid = 1 - ei(window(t, 0.6, 0.76));
    pose.eyeOpacity = 1 - window(t, 0.7, 0.76);
    return pose;
}

RobotWakePose reducedPose(double t, bool asleep) {
    RobotWakePose pose;
    pose.reduced = true;
    const double r = window(t, 0.6, 0.8);
    pose.sweep = 0;
    pose.dip = 0;
    pose.lid = 1;
    if (asleep) {
        pose.blue = 1 - window(t, 0.2, 0.6);
        pose.antenna = r == 1 ? 0 : 1;
        pose.antennaOpacity = 1 - r;
        pose.eyeOpacity = 1 - r;
    } else {
        pose.blue = window(t, 0.2, 0.6);
        pose.antenna = r > 0 ? 1 : 0;
        pose.antennaOpacity = r;
        pose.eyeOpacity = r;
    }
    return pose;
}

}  // namespace

RobotWakePose RobotWakePose::at(double progress, bool asleep, bool reduced) {
    // A progress that is no number reads as the start.
    const double t = std::isnan(progress) ? 0 : progress;
    RobotWakePose pose = reduced ? reducedPose(t, asleep) : asleep ? sleeping(t) : waking(t);
    pose.reduced = reduced;
    return pose;
}

RobotWakePose RobotWakePose::interpolated(const RobotWakePose& target, double f) const {
    auto mix = [f](double a, double b) { return a + (b - a) * f; };
    RobotWakePose pose;
    pose.sweep = mix(sweep, target.sweep);
    pose.dip = mix(dip, target.dip);
    pose.blue = mix(blue, target.blue);
    pose.antenna = mix(antenna, target.antenna);
    pose.antennaOpacity = mix(antennaOpacity, target.antennaOpacity);
    pose.lid = mix(lid, target.lid);
    pose.eyeOpacity = mix(eyeOpacity, target.eyeOpacity);
    pose.reduced = reduced;
    return pose;
}

double RobotFinishWiggle::offset(double phase, bool disabled) {
    if (disabled || std::isnan(phase))
        return 0;
    const double f = std::fmod(phase, 1.0);  // keeps the sign of phase
    return (1 - f) * 1.5 * std::sin(6 * M_PI * f);
}

}  // namespace qiro
