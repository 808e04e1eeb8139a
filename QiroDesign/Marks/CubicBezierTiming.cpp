#include "QiroDesign/Marks/CubicBezierTiming.h"

#include <cmath>

namespace qiro {

namespace {

// One coordinate of the curve at parameter t, with end points 0 and 1.
double coordinate(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double slope(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

const CubicBezierTiming CubicBezierTiming::easeIn{0.42, 0, 1, 1};
const CubicBezierTiming CubicBezierTiming::easeOut{0, 0, 0.58, 1};
const CubicBezierTiming CubicBezierTiming::easeInOut{0.42, 0, 0.58, 1};

double CubicBezierTiming::value(double x) const {
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    constexpr double kEpsilon = 1e-9;
    // Newton from x itself: the curve's x runs close to the identity.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = coordinate(m_x1, m_x2, t) - x;
        if (std::fabs(error) < kEpsilon)
            return coordinate(m_y1, m_y2, t);
        const double d = slope(m_x1, m_x2, t);
        if (std::fabs(d) < 1e-6)
            break;
        t -= error / d;
        if (t < 0 || t > 1)
            break;
    }
    // x(t) rises monotonically for control x in 0 ... 1: bisect.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = coordinate(m_x1, m_x2, t);
        if (std::fabs(value - x) < kEpsilon)
            break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return coordinate(m_y1, m_y2, t);
}

}  // namespace qiro
