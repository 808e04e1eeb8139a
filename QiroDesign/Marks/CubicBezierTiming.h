#pragma once
// A timing curve as CSS and the platform's animation curves define it: a cubic
// Bezier from (0, 0) to (1, 1) with control points P1 and P2, read as y for a
// given x. Solved for the curve parameter with Newton steps, falling back to
// bisection where the slope is too flat. Pure; a constexpr-friendly value.

#include <QtGlobal>

namespace qiro {

class CubicBezierTiming {
public:
    constexpr CubicBezierTiming(double x1, double y1, double x2, double y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

    // y at x; x is clamped to 0 ... 1.
    double value(double x) const;

    static const CubicBezierTiming easeIn;
    static const CubicBezierTiming easeOut;
    static const CubicBezierTiming easeInOut;

private:
    double m_x1, m_y1, m_x2, m_y2;
};

}  // namespace qiro
