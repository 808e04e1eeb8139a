// The roadmap's geometry: the anchor, the frame's width and height, day
// rounding of drags, the edge zones, resizing past the other edge and the
// reveal offsets. Days come from the store's calendar.

#include "app/support/ModelRig.h"

#include "Qiro/Roadmap/TimelineGeometry.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <gmock/gmock.h>
#include <QRectF>

namespace qiro {
namespace {

using test::ModelRig;
namespace G = TimelineGeometry;

class TimelineGeometryTest : public ::testing::Test {
protected:
    ModelRig rig;
    const CivilCalendar& calendar = rig.store->calendar();
    Instant now = rig.store->now();
    Instant today = calendar.startOfDay(now);

    Instant day(int offset) { return calendar.addingDays(today, offset); }
    TaskItem dated(int startOffset, int endOffset) {
        TaskItem task;
        task.setId(QUuid::createUuid());
        task.setStartDate(day(startOffset));
        task.setDue(Due(day(endOffset), false, {}, false));
        return task;
    }
    RoadmapGroup band(QList<TaskItem> tasks, std::int64_t undated = 0) {
        RoadmapGroup group;
        group.project = Project(QUuid::createUuid(), QStringLiteral("P"), ProjectColor::blue, 0, false, false);
        group.tasks = std::move(tasks);
        group.undated = undated;
        return group;
    }
};

TEST_F(TimelineGeometryTest, Anchors) {
    EXPECT_EQ(G::anchorFor({band({dated(-30, -28)})}, now, calendar), day(-37)) << "earliest start 30 days back";
    EXPECT_EQ(G::anchorFor({band({dated(3, 5)})}, now, calendar), day(-21)) << "all in the future";
    EXPECT_EQ(G::anchorFor({}, now, calendar), day(-21)) << "nothing dated";
    EXPECT_DOUBLE_EQ(G::x(day(-21), day(-21), calendar), 190);
    EXPECT_DOUBLE_EQ(G::x(day(-21), today, calendar), 190 + 12 * 21);
    EXPECT_DOUBLE_EQ(G::firstScrollX(day(-21), now, calendar), 12 * 7) << "14 days before today";
}

TEST_F(TimelineGeometryTest, FrameSize) {
    const Instant anchor = day(-21);
    const QSizeF far = G::frameSize({band({dated(400, 400)})}, anchor, now, calendar, false);
    EXPECT_DOUBLE_EQ(far.width(), 190 + 12 * (421 + 60)) << "a task due in 400 days";
    EXPECT_DOUBLE_EQ(G::frameSize({}, anchor, now, calendar, false).width(), 190 + 12 * 180) << "at least 180 days";
    QList<TaskItem> five;
    for (int i = 0; i < 5; ++i)
        five << dated(i, i);
    const QList<RoadmapGroup> three{band({}, 3), band({dated(0, 0)}), band(five)};
    EXPECT_DOUBLE_EQ(G::frameSize(three, anchor, now, calendar, false).height(), 750) << "48 + 34 x 9 + 54 < 750";
    QList<TaskItem> many;
    for (int i = 0; i < 30; ++i)
        many << dated(i, i);
    EXPECT_DOUBLE_EQ(G::frameSize({band(many)}, anchor, now, calendar, false).height(), 48 + 34 * 30 + 18);
    EXPECT_DOUBLE_EQ(G::frameSize({band(many)}, anchor, now, calendar, true).height(), 48 + 34 * 30 + 18 + 18)
        << "the Undo line adds 18";
}

TEST_F(TimelineGeometryTest, DragsRoundToWholeDaysFromThePressPoint) {
    const RoadmapSpan span{day(0), day(2)};
    struct Case {
        double dx;
        int days;
    };
    for (const Case& c : QList<Case>{{17, 1}, {18, 2}, {-18, -2}, {5, 0}, {6, 1}, {0, 0}}) {
        const RoadmapSpan moved = G::proposal(span, std::nullopt, c.dx, calendar);
        EXPECT_EQ(moved.start, day(c.days)) << c.dx;
        EXPECT_EQ(moved.end, day(2 + c.days)) << c.dx;
    }
    const RoadmapSpan shortened = G::proposal(span, RoadmapEdge::end, -40, calendar);
    EXPECT_EQ(shortened, (RoadmapSpan{day(0), day(0)})) << "a three-day end dragged 40 left stops at the start";
    const RoadmapSpan earlier = G::proposal(span, RoadmapEdge::start, -24, calendar);
    EXPECT_EQ(earlier, (RoadmapSpan{day(-2), day(2)}));
}

TEST_F(TimelineGeometryTest, EdgeZones) {
    const QRectF bar(100, 48, 36, 24);
    EXPECT_EQ(G::edgeAt(bar, 103), RoadmapEdge::start) << "3 right of the start";
    EXPECT_EQ(G::edgeAt(bar, 96), RoadmapEdge::start);
    EXPECT_EQ(G::edgeAt(bar, 139), RoadmapEdge::end);
    EXPECT_EQ(G::edgeAt(bar, 118), std::nullopt) << "the middle moves the bar";
    EXPECT_EQ(G::edgeAt(QRectF(100, 48, 6, 24), 104), RoadmapEdge::start) << "the start is tested first";
}

TEST_F(TimelineGeometryTest, RevealOffsets) {
    const Instant anchor = day(-21);
    TaskItem target = dated(10, 12);
    const QList<RoadmapGroup> bands{band({dated(0, 0)}), band({dated(1, 1), dated(2, 2), dated(3, 3)}),
                                    band({dated(4, 4), target})};
    const std::optional<QPointF> offset = G::revealOffset(bands, anchor, calendar, target.id());
    ASSERT_TRUE(offset);
    // Bands at 48, 48 + 68 + 18 = 134, 134 + 102 + 18 = 254; the target is the second row there.
    EXPECT_DOUBLE_EQ(offset->y(), 254 + 34 - 48);
    EXPECT_DOUBLE_EQ(offset->x(), 12 * 31) << "its bar starts at the gutter's edge";
    EXPECT_FALSE(G::revealOffset(bands, anchor, calendar, QUuid::createUuid())) << "a task no band holds";
}

TEST_F(TimelineGeometryTest, LayoutPlacesBarsLabelsAndTheUndoLine) {
    const Instant anchor = day(-21);
    TaskItem shortTask = dated(0, 0);
    shortTask.setContent(QStringLiteral("Short"));
    TaskItem wide = dated(0, 9);
    wide.setContent(QStringLiteral("Wide"));
    const QList<RoadmapGroup> bands{band({shortTask, wide}), band({}, 2)};
    G::PassInput in;
    in.groups = &bands;
    in.anchor = anchor;
    in.calendar = &calendar;
    in.visible = QRectF(0, 0, 2000, 800);
    in.titleWidth = [](const QString&) { return 10.0; };
    in.kivWork = [&](const TaskItem& task) { return task.id() == shortTask.id(); };
    in.undoTask = shortTask.id();
    const TimelinePass pass = G::layout(in);
    ASSERT_EQ(pass.bars.size(), 2);
    const TimelineBar& one = pass.bars[0];
    EXPECT_EQ(one.rect, QRectF(190 + 12 * 21, 48, 12, 24));
    EXPECT_TRUE(one.outside) << "10 + 36 does not fit 12";
    EXPECT_EQ(one.label, QRectF(one.rect.right() + 8, 52, 18, 20));
    EXPECT_EQ(one.hit, one.rect.united(one.label));
    EXPECT_EQ(pass.undoRect, QRectF(one.rect.left() + 6, 48 + 34 - 8, 290, 18));
    const TimelineBar& two = pass.bars[1];
    EXPECT_DOUBLE_EQ(two.rect.top(), 48 + 34 + 18) << "below the Undo line";
    EXPECT_FALSE(two.outside);
    EXPECT_DOUBLE_EQ(two.label.left(), two.rect.left() + 8);
    ASSERT_EQ(pass.bands.size(), 2);
    EXPECT_DOUBLE_EQ(pass.bands[1].top, pass.bands[0].end + 18);
    EXPECT_DOUBLE_EQ(pass.bands[1].end, pass.bands[1].top + 68) << "an undated band is 68 high";
    // One line under a band, through the grid and the gutter alike: halfway
    // through the gap, 9 above the next band.
    EXPECT_DOUBLE_EQ(pass.bands[0].separator(), pass.bands[1].top - 9);
}

// The header's month labels: whole where they fit before the next month and
// inside the visible area (less the scroll bar); cut at whichever comes first
// otherwise, and left out when the cut would leave a stub.
TEST_F(TimelineGeometryTest, MonthLabelsStayWholeOrEndInsideTheVisibleArea) {
    const Instant anchor = calendar.startOfDay(CivilDate{2025, 1, 1});
    const auto width = [](const QString& text) { return 7.0 * double(text.size()); };
    const double february = G::x(anchor, calendar.startOfDay(CivilDate{2025, 2, 1}), calendar);
    const double march = G::x(anchor, calendar.startOfDay(CivilDate{2025, 3, 1}), calendar);
    const auto labelsFor = [&](double visibleRight) {
        return G::monthLabels(anchor, calendar, QRectF(0, 0, visibleRight, 700), 5000, QRectF(), 15, width);
    };
    const auto find = [](const QList<TimelineMonthLabel>& labels, const QString& text) {
        for (const TimelineMonthLabel& label : labels)
            if (label.text == text)
                return std::optional<QRectF>(label.rect);
        return std::optional<QRectF>();
    };
    const QString feb = QStringLiteral("February 2025");
    const double whole = width(feb);

    // Room for all of it before the scroll bar: whole.
    std::optional<QRectF> label = find(labelsFor(february + 8 + whole + 15 + 1), feb);
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->left(), february + 8);
    EXPECT_GE(label->width(), whole);
    // The visible area ends inside it: the room ends at the scroll bar, to be elided there.
    label = find(labelsFor(february + 8 + 60 + 15), feb);
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->right(), february + 8 + 60);
    // Too little room for more than a stub: left out.
    EXPECT_FALSE(find(labelsFor(february + 8 + 20 + 15), feb));
    // Far from the edge, a label's room ends at the next month.
    label = find(labelsFor(3000), feb);
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->right(), march);
    // Every label lies inside the visible area, less the scroll bar.
    for (const double right : {700.0, 1000.0, 1234.5})
        for (const TimelineMonthLabel& each : labelsFor(right))
            EXPECT_LE(each.rect.right(), right - 15) << each.text.toStdString() << " at " << right;
}

}  // namespace
}  // namespace qiro
