// Geometry of the marks without drawing: the continuous rounded rectangle,
// trimming by length, the wake poses and the finish wiggle, the timing
// curves, the cairn's outlines and the check shape.

#include "QiroDesign/Marks/Cairn.h"
#include "QiroDesign/Marks/CheckShape.h"
#include "QiroDesign/Marks/ContinuousRoundedRect.h"
#include "QiroDesign/Marks/CubicBezierTiming.h"
#include "QiroDesign/Marks/RobotGlyph.h"
#include "QiroDesign/Marks/RobotWakePose.h"

#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>

namespace qiro {
namespace {

qreal lengthOf(const QPainterPath& path) {
    qreal total = 0;
    for (const QPolygonF& poly : path.toSubpathPolygons(QTransform::fromScale(16, 16)))
        for (qsizetype i = 1; i < poly.size(); ++i)
            total += QLineF(poly[i - 1], poly[i]).length() / 16;
    return total;
}

TEST(ContinuousRoundedRect, KeepsTheRadiusAtTheCornerAndEasesIntoTheSides) {
    const QRectF box(0, 0, 17, 17);
    const QPainterPath path = continuousRoundedRect(box, 6);
    EXPECT_NEAR(path.boundingRect().left(), 0, 1e-6);
    EXPECT_NEAR(path.boundingRect().right(), 17, 1e-6);
    EXPECT_NEAR(path.boundingRect().bottom(), 17, 1e-6);
    // It starts in the middle of the right side.
    EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_NEAR(path.elementAt(0).x, 17, 1e-9);
    EXPECT_NEAR(path.elementAt(0).y, 8.5, 1e-9);
    // On the diagonal the outline passes where a circular corner of radius 6
    // does: 6 - 6/sqrt(2) from each side.
    const qreal onArc = 6 - 6 / std::sqrt(2.0);
    EXPECT_TRUE(path.contains(QPointF(onArc + 0.05, onArc + 0.05)));
    EXPECT_FALSE(path.contains(QPointF(onArc - 0.05, onArc - 0.05)));
    // Where a circular corner would just meet the side (6 from the corner),
    // the continuous one has already eased in a little; at the side's middle
    // it is on the side.
    auto insetAt = [&](qreal y) {
        for (qreal x = 0; x < 3; x += 0.002)
            if (path.contains(QPointF(x, y)))
                return x;
        return 3.0;
    };
    EXPECT_GT(insetAt(6), 0.02);
    EXPECT_LT(insetAt(6), 0.5);
    EXPECT_LT(insetAt(8.5), 0.005);
    EXPECT_GT(insetAt(3), insetAt(6));
}

TEST(ContinuousRoundedRect, LargeRadiiMakeACapsuleAndSmallOnesASquare) {
    const QPainterPath capsule = continuousRoundedRect(QRectF(0, 0, 34, 20), 50);
    EXPECT_TRUE(capsule.contains(QPointF(17, 0.05)));
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));
    EXPECT_TRUE(capsule.contains(QPointF(10, 10)));
    const QPainterPath square = continuousRoundedRect(QRectF(2, 3, 10, 10), 0);
    EXPECT_TRUE(square.contains(QPointF(2.01, 3.01)));
    EXPECT_TRUE(continuousRoundedRect(QRectF(0, 0, 0, 10), 4).isEmpty());
}

TEST(TrimmedPath, CutsByLength) {
    const QPainterPath box = continuousRoundedRect(QRectF(0, 0, 100, 100), 20);
    const qreal whole = lengthOf(box);
    EXPECT_NEAR(lengthOf(trimmedPath(box, 0, 0.5)), whole / 2, whole * 0.005);
    EXPECT_NEAR(lengthOf(trimmedPath(box, 0.05, 0.3)), whole * 0.25, whole * 0.005);
    // Its first point is a twentieth of the way round, clockwise from the right side's middle.
    const QPointF start = trimmedPath(box, 0.05, 0.3).elementAt(0);
    EXPECT_NEAR(start.x(), 100, 0.01);
    EXPECT_GT(start.y(), 50);
    EXPECT_TRUE(trimmedPath(box, 0.4, 0.4).isEmpty());
    EXPECT_NEAR(lengthOf(trimmedPath(box, -1, 2)), whole, whole * 0.005);
    // Stretches that meet share their point, and a cut keeps the outline's
    // curves rather than a polyline of them.
    const TrimmablePath measured(box);
    for (const qreal at : {0.1, 0.125, 0.37, 0.5, 0.9}) {
        const QPainterPath before = measured.trimmed(0, at);
        const QPainterPath after = measured.trimmed(at, 1);
        const QPointF a = before.currentPosition();
        const QPointF b = after.elementAt(0);
        EXPECT_NEAR(a.x(), b.x(), 0.01) << at;
        EXPECT_NEAR(a.y(), b.y(), 0.01) << at;
    }
    EXPECT_LT(measured.trimmed(0, 1).elementCount(), box.elementCount() + 4);
}

TEST(CubicBezierTiming, StandardCurves) {
    for (const auto* curve : {&CubicBezierTiming::easeIn, &CubicBezierTiming::easeOut, &CubicBezierTiming::easeInOut}) {
        EXPECT_EQ(curve->value(0), 0);
        EXPECT_EQ(curve->value(1), 1);
        EXPECT_EQ(curve->value(-3), 0);
        EXPECT_EQ(curve->value(7), 1);
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = curve->value(i / 100.0);
            EXPECT_GE(v, last - 1e-12);
            last = v;
        }
    }
    EXPECT_NEAR(CubicBezierTiming::easeInOut.value(0.5), 0.5, 1e-9);
    // Known values of the standard curves.
    EXPECT_NEAR(CubicBezierTiming::easeIn.value(0.5), 0.3153, 1e-3);
    EXPECT_NEAR(CubicBezierTiming::easeOut.value(0.5), 0.6847, 1e-3);
    EXPECT_LT(CubicBezierTiming::easeIn.value(0.5), 0.5);
}

TEST(RobotWakePose, TheWakingAndSleepingPoints) {
    const RobotWakePose rest;
    EXPECT_EQ(RobotWakePose::at(0, false, false), rest);
    EXPECT_EQ(RobotWakePose::at(-2, false, false), rest);
    EXPECT_EQ(RobotWakePose::at(std::nan(""), false, false), rest);
    for (const double t : {0.9, 1.2, 4.0})
        EXPECT_EQ(RobotWakePose::at(t, true, false), rest) << t;

    const RobotWakePose six = RobotWakePose::at(0.6, false, false);
    EXPECT_NEAR(six.sweep, 1.12, 1e-9);
    EXPECT_NEAR(six.dip, 1, 1e-9);
    EXPECT_EQ(six.blue, 1);
    EXPECT_NEAR(six.antenna, 0, 1e-12);
    EXPECT_EQ(six.lid, 0);
    EXPECT_EQ(six.eyeOpacity, 0);
    const RobotWakePose eight = RobotWakePose::at(0.8, false, false);
    EXPECT_NEAR(eight.lid, 0.18, 1e-9);
    EXPECT_EQ(eight.eyeOpacity, 0);
    EXPECT_NEAR(RobotWakePose::at(0.7, false, false).antenna, 1.056, 0.002);
    const RobotWakePose end = RobotWakePose::at(1.5, false, false);
    EXPECT_NEAR(end.lid, 1, 1e-9);
    EXPECT_NEAR(end.eyeOpacity, 1, 1e-9);
    EXPECT_NEAR(end.antenna, 1, 1e-6);
    // The blink: half closed at 1.22.
    EXPECT_NEAR(RobotWakePose::at(1.22, false, false).lid, 0.3, 1e-9);

    const RobotWakePose asleep = RobotWakePose::at(0, true, false);
    EXPECT_NEAR(asleep.sweep, 1.12, 1e-9);
    EXPECT_EQ(asleep.antenna, 1);
    EXPECT_EQ(asleep.lid, 1);
    EXPECT_EQ(asleep.eyeOpacity, 1);
    EXPECT_EQ(asleep.dip, 0);
}

TEST(RobotWakePose, TheReducedForms) {
    const RobotWakePose atSix = RobotWakePose::at(0.6, false, true);
    EXPECT_TRUE(atSix.reduced);
    EXPECT_EQ(atSix.antenna, 0);
    EXPECT_EQ(atSix.sweep, 0);
    EXPECT_EQ(atSix.blue, 1);
    const RobotWakePose justAfter = RobotWakePose::at(0.61, false, true);
    EXPECT_EQ(justAfter.antenna, 1);
    EXPECT_NEAR(justAfter.antennaOpacity, 0.05, 1e-9);
    EXPECT_NEAR(justAfter.eyeOpacity, 0.05, 1e-9);
    EXPECT_EQ(justAfter.lid, 1);
    EXPECT_EQ(RobotWakePose::at(0.79, true, true).antenna, 1);
    const RobotWakePose gone = RobotWakePose::at(0.8, true, true);
    EXPECT_EQ(gone.antenna, 0);
    EXPECT_EQ(gone.antennaOpacity, 0);
    EXPECT_EQ(gone.eyeOpacity, 0);
    EXPECT_NEAR(RobotWakePose::at(0.4, true, true).blue, 0.5, 1e-12);
}

TEST(RobotWakePose, InterpolationIsLinearAndUnlimited) {
    const RobotWakePose a = RobotWakePose::at(0.3, false, true);
    const RobotWakePose b = RobotWakePose::at(1.5, false, false);
    EXPECT_EQ(a.interpolated(b, 0), a);
    RobotWakePose one = a.interpolated(b, 1);
    EXPECT_TRUE(one.reduced) << "the receiver's form";
    one.reduced = false;
    EXPECT_EQ(one, b);
    const RobotWakePose two = a.interpolated(b, 2);
    EXPECT_NEAR(two.lid, a.lid + 2 * (b.lid - a.lid), 1e-12);
    EXPECT_NEAR(two.blue, 2 * b.blue - a.blue, 1e-12);
}

TEST(RobotFinishWiggle, ThreeShrinkingSwingsPerPhase) {
    EXPECT_NEAR(RobotFinishWiggle::offset(1.0 / 12, false), 1.375, 1e-9);
    EXPECT_NEAR(RobotFinishWiggle::offset(5 + 1.0 / 12, false), 1.375, 1e-9);
    EXPECT_NEAR(RobotFinishWiggle::offset(-1.0 / 12, false), -1.625, 1e-9) << "the remainder keeps its sign";
    for (const double whole : {0.0, 1.0, 2.0, 7.0})
        EXPECT_NEAR(RobotFinishWiggle::offset(whole, false), 0, 1e-9);
    for (const double phase : {0.1, 1.0 / 12, 0.5})
        EXPECT_EQ(RobotFinishWiggle::offset(phase, true), 0);
}

TEST(RobotFace, RawValuesAreTheCaseNames) {
    const char* names[] = {"rest", "press", "rise", "open", "awake", "working",
                           "blink", "happy", "look", "done", "checked", "waiting"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rawValue(RobotFace(i)), QString::fromLatin1(names[i]));
        EXPECT_EQ(robotFaceFromRaw(QString::fromLatin1(names[i])), RobotFace(i));
    }
    EXPECT_FALSE(robotFaceFromRaw(QStringLiteral("Happy")).has_value());
    EXPECT_FALSE(robotFaceFromRaw(QString()).has_value());
}

TEST(RobotShapes, EyesAndAntenna) {
    const QRectF head(0, 0, 17, 17);
    // Open eyes: 2 x 3 units with round ends; "look" sits 1.5 higher; a lid of 2/3 keeps the bottom line.
    const QRectF open = robotCapsuleEyes(head, RobotFace::open, 1).boundingRect();
    EXPECT_NEAR(open.left(), 5, 1e-6);
    EXPECT_NEAR(open.top(), 7, 1e-6);
    EXPECT_NEAR(open.bottom(), 10, 1e-6);
    EXPECT_NEAR(open.right(), 12, 1e-6);
    EXPECT_NEAR(robotCapsuleEyes(head, RobotFace::look, 1).boundingRect().top(), 5.5, 1e-6);
    const QRectF lidded = robotCapsuleEyes(head, RobotFace::waiting, 2.0 / 3).boundingRect();
    EXPECT_NEAR(lidded.top(), 8, 1e-6);
    EXPECT_NEAR(lidded.bottom(), 10, 1e-6);
    // Antenna at full raise: tips at (4, -2.7) and (13, -2.7), balls of radius 0.9.
    const QRectF tips = robotAntenna(head, 1, 0, true).boundingRect();
    EXPECT_NEAR(tips.left(), 3.1, 1e-6);
    EXPECT_NEAR(tips.right(), 13.9, 1e-6);
    EXPECT_NEAR(tips.top(), -3.6, 1e-6);
    EXPECT_TRUE(robotAntenna(head, 0, 0, false).isEmpty());
    EXPECT_TRUE(robotAntenna(head, -1, 0, true).isEmpty());
}

TEST(Cairn, OutlinesFitTheDesignSquareAtItsTopLeft) {
    EXPECT_EQ(stoneFromRaw(0), Stone::base);
    EXPECT_EQ(stoneFromRaw(2), Stone::top);
    EXPECT_FALSE(stoneFromRaw(3).has_value());
    EXPECT_FALSE(stoneFromRaw(-1).has_value());
    EXPECT_EQ(kAllStones[0], Stone::base);
    EXPECT_EQ(kAllStones[2], Stone::top);

    const QRectF square(0, 0, 64, 64);
    const QRectF top = StoneShape{Stone::top, StoneShape::Part::body}.path(square).boundingRect();
    const QRectF base = StoneShape{Stone::base, StoneShape::Part::body}.path(square).boundingRect();
    EXPECT_NEAR(top.top(), 3, 0.05);
    EXPECT_NEAR(base.bottom(), 61, 0.05);
    // Wider than tall: scaled by the height and kept at the left edge.
    const QRectF wide = StoneShape{Stone::base, StoneShape::Part::body}.path(QRectF(10, 0, 100, 50)).boundingRect();
    EXPECT_NEAR(wide.left(), 10 + stoneBodyBounds(Stone::base).left() * 50 / 256, 0.05);
    EXPECT_LT(wide.right(), 10 + 50);
    // Each belly lies on its body's lower edge.
    for (const Stone stone : kAllStones) {
        const QRectF body = StoneShape{stone, StoneShape::Part::body}.path(square).boundingRect();
        const QRectF belly = StoneShape{stone, StoneShape::Part::belly}.path(square).boundingRect();
        EXPECT_NEAR(belly.bottom(), body.bottom(), 0.3);
        EXPECT_GE(belly.left(), body.left() - 0.01);
        EXPECT_LE(belly.right(), body.right() + 0.01);
    }
    EXPECT_NEAR(stoneBodyBounds(Stone::top).top(), 12, 0.2);
    EXPECT_NEAR(stoneBodyBounds(Stone::base).bottom(), 244, 0.01);
}

TEST(Cairn, PathReaderSkipsWordsThatAreNoNumbers) {
    const QPainterPath path = parseStonePath(QStringLiteral("M1 2C3 x 4 5 6 7 8Z"));
    ASSERT_EQ(path.elementCount(), 5);  // move, curve (3 elements), closing line
    EXPECT_EQ(path.elementAt(3).x, 7);
    EXPECT_EQ(path.elementAt(3).y, 8);
    EXPECT_TRUE(parseStonePath(QStringLiteral("M1Z")).isEmpty());
}

TEST(CheckShape, ThreePointsOnTheBoxCanvas) {
    const QPainterPath check = checkShapePath(QRectF(0, 0, 17, 17));
    ASSERT_EQ(check.elementCount(), 3);
    const QPointF expected[] = {{4.5, 8.8}, {7.4, 11.6}, {12.7, 5.8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(check.elementAt(i).x, expected[i].x(), 1e-9);
        EXPECT_NEAR(check.elementAt(i).y, expected[i].y(), 1e-9);
    }
    const QPainterPath doubled = checkShapePath(QRectF(0, 0, 34, 34));
    EXPECT_NEAR(doubled.elementAt(2).x, 25.4, 1e-9);
    EXPECT_NEAR(doubled.elementAt(1).y, 23.2, 1e-9);
}

}  // namespace
}  // namespace qiro
