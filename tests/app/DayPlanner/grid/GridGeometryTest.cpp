// The grid's geometry at W = 400 and what it draws, through a recording canvas.

#include "GridRig.h"

#include "QiroDesign/Tokens.h"

namespace qiro::test {
namespace {

using namespace DayGridGeometry;
using T = Tokens::Theme;

QColor token(T role) {
    return Tokens::theme(role, false);
}

TEST(GridGeometry, FramesZonesAndCompanionsOfLongAndShortBlocks) {
    struct Case {
        DaySpan span;
        QRectF frame, zone, checkbox, lip, editor;
    };
    const Case cases[] = {
        {{540, 630}, {56, 81, 344, 106}, {56, 180, 344, 10}, {66, 83, 24, 24}, {56, 181, 344, 6}, {96, 88, 284, 24}},
        {{480, 495}, {56, 9, 344, 16}, {56, 21, 344, 7}, {66, 5, 24, 24}, {56, 23, 344, 2}, {96, 9, 284, 24}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blockRect(c.span, 400), c.frame) << c.span.start;
        EXPECT_EQ(resizeEdgeRect(c.span, 400), c.zone) << c.span.start;
        EXPECT_EQ(checkboxRect(c.span, 400), c.checkbox) << c.span.start;
        EXPECT_EQ(lipRect(c.span, 400), c.lip) << c.span.start;
        EXPECT_EQ(editorRect(c.span, 400), c.editor) << c.span.start;
    }
    EXPECT_EQ(blockRect({480, 1080}, 400), QRectF(56, 9, 344, 718));
    EXPECT_DOUBLE_EQ(minuteAt(80), 540);
    EXPECT_DOUBLE_EQ(minuteAt(8), 480);
    EXPECT_DOUBLE_EQ(minuteAt(728), 1080);
    EXPECT_NEAR(minuteAt(0), 473.33, 0.01);
    EXPECT_EQ(blockRect({540, 600}, 50).width(), 0);
}

TEST(DayGridLanes, ItemsSharingTimeSplitTheColumn) {
    struct Case {
        const char* name;
        QList<DaySpan> spans;
        QList<DayGridLane> lanes;
    };
    const Case cases[] = {
        {"alone", {{540, 600}}, {{0, 1}}},
        {"touching at an edge", {{540, 600}, {600, 660}}, {{0, 1}, {0, 1}}},
        {"the same hour", {{540, 600}, {540, 600}}, {{0, 2}, {1, 2}}},
        {"overlapping", {{540, 600}, {570, 630}}, {{0, 2}, {1, 2}}},
        {"the longer first at one start", {{540, 570}, {540, 660}}, {{1, 2}, {0, 2}}},
        {"two inside a long one", {{540, 720}, {560, 580}, {600, 620}}, {{0, 2}, {1, 2}, {1, 2}}},
        {"a chain reuses a freed lane", {{540, 600}, {570, 660}, {630, 690}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"three at once", {{540, 600}, {540, 600}, {550, 590}}, {{0, 3}, {1, 3}, {2, 3}}},
        {"a later group on its own", {{540, 600}, {570, 630}, {700, 760}}, {{0, 2}, {1, 2}, {0, 1}}},
        {"order given is kept in the answer", {{700, 760}, {570, 630}, {540, 600}}, {{0, 1}, {1, 2}, {0, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayGridLanes::assign(c.spans), c.lanes) << c.name;
    EXPECT_TRUE(DayGridLanes::assign({}).isEmpty());
}

TEST(GridGeometry, LanesShareTheBlockColumnWithAGapBetween) {
    // W = 400: the column is 344 wide from x 56.
    EXPECT_EQ(blockRect({540, 600}, 400, {0, 2}), QRectF(56, 81, 170, 70));
    EXPECT_EQ(blockRect({540, 600}, 400, {1, 2}), QRectF(228, 81, 172, 70));
    EXPECT_EQ(resizeEdgeRect({540, 600}, 400, {1, 2}), QRectF(228, 144, 172, 10));
    EXPECT_EQ(checkboxRect({540, 600}, 400, {1, 2}).left(), 238);
    EXPECT_EQ(editorRect({540, 600}, 400, {1, 2}), QRectF(268, 88, 112, 24));
    EXPECT_DOUBLE_EQ(blockRect({540, 600}, 400, {2, 3}).right(), 400) << "the last lane reaches the edge";
}

// An event that came into the calendar after a block was placed at its time
// is drawn beside the block, not under it, and a press on it is not a press
// on the block; a lone event keeps the whole column.
TEST_F(GridTest, AnEventUnderABlockIsDrawnBesideIt) {
    const DayBlock report = taskBlock(540, 600);
    show({DayEvent(QStringLiteral("Standup"), {540, 600}), DayEvent(QStringLiteral("Lunch"), {720, 750})});
    const RecordingCanvas canvas = drawn();
    const std::optional<Drawn> standup = canvas.textAt(QStringLiteral("Standup"));
    const std::optional<Drawn> title = canvas.textAt(QStringLiteral("Write report"));
    ASSERT_TRUE(standup && title);
    QList<QRectF> bodies;
    for (const Drawn& d : canvas.of(Drawn::Kind::rounded))
        bodies << d.rect;
    ASSERT_EQ(bodies.size(), 3) << "two events and the block";
    const QRectF event = bodies.at(0);
    const QRectF lunch = bodies.at(1);
    const QRectF block = bodies.at(2);
    EXPECT_FALSE(event.intersects(block)) << "neither body covers the other";
    EXPECT_EQ(event.left(), 56);
    EXPECT_EQ(block.right(), 400);
    EXPECT_TRUE(event.contains(standup->rect.topLeft())) << "the event's title lies on the event";
    EXPECT_GE(title->rect.left(), block.left());
    EXPECT_EQ(lunch.width(), 344) << "an event alone keeps the whole column";

    EXPECT_FALSE(grid.block({event.center().x(), event.center().y()})) << "the event's lane holds no block";
    ASSERT_TRUE(grid.block(block.center()));
    EXPECT_EQ(grid.block(block.center())->id, report.id);
    EXPECT_EQ(grid.frame(report), block);
}

TEST_F(GridTest, ZonesAreTriedBeforeFramesAndEdgesBelongInside) {
    const DayBlock upper = placeholder(600, 660, QStringLiteral("A"));
    const DayBlock lower = placeholder(660, 720, QStringLiteral("B"));
    show();
    EXPECT_EQ(grid.block({200, 225.5})->id, upper.id);
    EXPECT_EQ(grid.resizeEdgeBlock({200, 225.5})->id, upper.id);
    EXPECT_EQ(grid.block({200, 226})->id, lower.id);
    EXPECT_FALSE(grid.resizeEdgeBlock({200, 226}));
    EXPECT_FALSE(grid.block({50, 240})) << "the gutter and its margin hold no block";
    EXPECT_FALSE(grid.block({400, 240})) << "the right edge is outside";
    grid.setSize(QSizeF(50, 736));
    EXPECT_FALSE(grid.block({52, 240}));
}

TEST_F(GridTest, ShownBlocksPutThePreviewLastAndOccupiedSpansCountEverything) {
    const DayBlock a = placeholder(540, 600);
    const DayBlock b = taskBlock(600, 660);
    show({DayEvent(QStringLiteral("Standup"), {480, 510})});
    EXPECT_EQ(grid.shownBlocks().size(), 2);
    // Events, the grid's blocks, then the store's (duplicates stay).
    EXPECT_EQ(grid.occupiedSpans(std::nullopt).size(), 5);
    const QList<DaySpan> without = grid.occupiedSpans(a.id);
    EXPECT_EQ(without.size(), 3);
    EXPECT_FALSE(without.contains(a.span));
    EXPECT_EQ(without.first(), (DaySpan{480, 510}));
    Q_UNUSED(b);
}

TEST_F(GridTest, HourLinesLabelsAndTheCurrentTime) {
    at(630);
    show();
    const RecordingCanvas canvas = drawn();
    const QList<Drawn> lines = canvas.of(Drawn::Kind::line);
    ASSERT_EQ(lines.size(), 12) << "eleven hours and the current time";
    EXPECT_EQ(lines.at(1).line, QLineF(48, 80, 400, 80));
    EXPECT_EQ(lines.at(10).line, QLineF(48, 728, 400, 728));
    EXPECT_EQ(lines.at(1).color, token(T::Hairline));
    EXPECT_EQ(lines.last().line, QLineF(48, 188, 400, 188));
    const QList<Drawn> texts = canvas.of(Drawn::Kind::text);
    EXPECT_EQ(texts.at(1).rect, QRectF(0, 73, 40, 18));
    EXPECT_EQ(texts.at(1).size, 11);
    EXPECT_EQ(texts.at(1).text, grid.hourText(540));
    EXPECT_EQ(texts.at(10).rect, QRectF(0, 721, 40, 18));
    const std::optional<Drawn> now = canvas.textAt(grid.timeText(630));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->rect, QRectF(0, 180, 58, 18));
    EXPECT_EQ(now->color, token(T::Ink));
    const QList<Drawn> fills = canvas.of(Drawn::Kind::fill);
    ASSERT_EQ(fills.size(), 2);
    EXPECT_EQ(fills.last().rect, QRectF(0, 180, 58, 16));
    EXPECT_EQ(fills.last().color, token(T::DeepBackground));

    for (const auto& [minute, shown] : {std::pair{479, false}, {480, true}, {1080, true}, {1081, false}}) {
        at(minute);
        EXPECT_EQ(drawn().of(Drawn::Kind::line).size(), shown ? 12 : 11) << minute;
    }
}

TEST_F(GridTest, EventsTaskBlocksAndPlaceholdersAsTheTableSays) {
    at(599);
    const DayBlock task = taskBlock(540, 630);
    const DayBlock shortTask = taskBlock(480, 495, QStringLiteral("Quick"));
    const DayBlock ghost = placeholder(660, 750, QStringLiteral("Deep work"));
    // The event shares no time with a block: it has the whole column.
    show({DayEvent(QStringLiteral("Standup"), {750, 810})});
    RecordingCanvas canvas = drawn();

    const std::optional<Drawn> event = canvas.textAt(QStringLiteral("Standup"));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->rect, QRectF(96, 341, 222, 20));
    EXPECT_EQ(event->color, token(T::SecondaryInk));
    EXPECT_EQ(canvas.textAt(grid.timeText(750))->rect, QRectF(324, 341, 71, 18));

    const std::optional<Drawn> title = canvas.textAt(QStringLiteral("Write report"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect, QRectF(96, 89, 286, 20));
    EXPECT_EQ(title->size, 14);
    const std::optional<Drawn> quick = canvas.textAt(QStringLiteral("Quick"));
    EXPECT_EQ(quick->rect, QRectF(96, 9, 286, 20));
    EXPECT_EQ(quick->size, 12);
    const QList<Drawn> dots = canvas.of(Drawn::Kind::ellipse);
    ASSERT_EQ(dots.size(), 2);
    QList<QRectF> dotRects{dots.at(0).rect, dots.at(1).rect};
    EXPECT_TRUE(dotRects.contains(QRectF(382, 94, 6, 6)));
    EXPECT_TRUE(dotRects.contains(QRectF(382, 14, 6, 6)));

    const std::optional<Drawn> label = canvas.textAt(QStringLiteral("Deep work"));
    EXPECT_EQ(label->rect, QRectF(96, 233, 274, 20));
    EXPECT_FALSE(canvas.textAt(QStringLiteral("×"))) << "the × shows only on a hovered placeholder";
    grid.hoverTo({200, 260});
    EXPECT_EQ(drawn().textAt(QStringLiteral("×"))->rect, QRectF(378, 231, 20, 20));

    at(809);
    EXPECT_EQ(drawn().textAt(QStringLiteral("Standup"))->color, token(T::SecondaryInk));
    at(810);
    EXPECT_EQ(drawn().textAt(QStringLiteral("Standup"))->color, token(T::FaintInk)) << "ended events are faint";
    Q_UNUSED(task);
    Q_UNUSED(shortTask);
    Q_UNUSED(ghost);
}

TEST_F(GridTest, HatchingHas48SegmentsAndFadesWhenPast) {
    placeholder(540, 570);
    show();
    const QList<Drawn> hatch = drawn().of(Drawn::Kind::hatch);
    ASSERT_EQ(hatch.size(), 1);
    EXPECT_EQ(hatch.first().segments, 48);
    EXPECT_EQ(hatch.first().lines.first(), QLineF(22, 115, 56, 81));
    EXPECT_EQ(hatch.first().color.alphaF(), Tokens::withAlpha(token(T::SecondaryInk), 0.2).alphaF());
    at(570);
    EXPECT_EQ(drawn().of(Drawn::Kind::hatch).first().color.alphaF(),
              Tokens::withAlpha(token(T::SecondaryInk), 0.1).alphaF());
}

TEST_F(GridTest, ReadoutsTheRemovedStripAndTheCursor) {
    const DayBlock block = placeholder(540, 600);
    show();
    // A resize to 09:00-10:30 reads out the span, 10:00-10:45 only the end.
    grid.press({200, 150}, Qt::NoModifier);
    ASSERT_TRUE(grid.interaction());
    grid.dragTo({200, 150 + 36});
    ASSERT_TRUE(grid.preview());
    EXPECT_EQ(grid.preview()->span, (DaySpan{540, 630}));
    EXPECT_EQ(drawn().textAt(grid.spanText(540, 630))->rect, QRectF(198, 161, 194, 18));
    grid.release({200, 186});

    grid.removePlaceholder(*rig.store->dayBlocks(today).begin());
    const RecordingCanvas canvas = drawn();
    EXPECT_EQ(canvas.textAt(QStringLiteral("Lunch removed"))->rect, QRectF(96, 85, 234, 20));
    EXPECT_EQ(canvas.textAt(QStringLiteral("Undo"))->rect, QRectF(358, 85, 42, 20));
    Q_UNUSED(block);
}

// The current time's label never lies over an hour label: the hour label
// it would touch is left out, and only that one.
TEST_F(GridTest, TheCurrentTimeHidesOnlyTheHourLabelItWouldOverlap) {
    struct Case {
        int now;
        QList<int> hidden;  // the hours (as minutes) whose labels are left out
    };
    const Case cases[] = {
        {600, {600}},       // on the hour
        {605, {600}},       // just after: the labels would overlap by most of a line
        {588, {600}},       // just before
        {574, {}},          // clear above 10:00
        {630, {}},          // halfway: both hour labels stand
        {480, {480}},       // the grid's first hour
        {1080, {1080}},     // its last
        {1090, {}},         // after the grid: no current time drawn
    };
    for (const Case& c : cases) {
        at(c.now);
        show();
        const RecordingCanvas canvas = drawn();
        for (int hour = 480; hour <= 1080; hour += 60)
            EXPECT_EQ(canvas.textAt(grid.hourText(hour)).has_value(), !c.hidden.contains(hour))
                << "now " << c.now << ", hour " << hour;
    }
}

// A block shows its time range under its title wherever the line fits, in
// its height and in its width; a block being resized shows its readout.
TEST_F(GridTest, ABlockShowsItsTimeRangeWhereItFits) {
    struct Case {
        int start, end;
        bool placeholder;
        bool shown;
    };
    const Case cases[] = {
        {480, 495, false, false},   // a quarter hour: one line
        {510, 540, false, false},   // half an hour: no room under the title
        {555, 600, false, true},    // 45 minutes
        {600, 675, false, true},    // 75 minutes
        {690, 810, true, true},     // a placeholder too
        {840, 870, true, false},
    };
    const auto range = [&](int start, int end) {
        return grid.timeText(start) + QStringLiteral(" \u2013 ") + grid.timeText(end);
    };
    for (const Case& c : cases) {
        if (c.placeholder)
            placeholder(c.start, c.end, QStringLiteral("Focus"));
        else
            taskBlock(c.start, c.end);
    }
    show();
    const RecordingCanvas canvas = drawn();
    for (const Case& c : cases) {
        const std::optional<Drawn> text = canvas.textAt(range(c.start, c.end));
        EXPECT_EQ(text.has_value(), c.shown) << c.start << " to " << c.end;
        if (text) {
            const QRectF frame = blockRect({c.start, c.end}, 400);
            EXPECT_TRUE(frame.contains(text->rect)) << "inside its block: " << c.start;
            EXPECT_EQ(text->rect.top(), frame.top() + 28) << "under the title";
        }
    }
    // Too narrow for the whole range: none rather than a cut one.
    grid.setSize(QSizeF(150, 736));
    EXPECT_FALSE(drawn().textAt(range(600, 675)));
    grid.setSize(QSizeF(400, 736));

    // While resized, the readout takes the range's place.
    grid.press({200, blockRect({600, 675}, 400).bottom() - 3}, Qt::NoModifier);
    grid.dragTo({200, blockRect({600, 675}, 400).bottom() + 33});
    ASSERT_TRUE(grid.preview());
    const DaySpan resized = grid.preview()->span;
    const RecordingCanvas resizing = drawn();
    EXPECT_TRUE(resizing.textAt(grid.spanText(resized.start, resized.end)));
    EXPECT_FALSE(resizing.textAt(range(resized.start, resized.end)));
    grid.release({200, blockRect({600, 675}, 400).bottom() + 33});
}

TEST_F(GridTest, SpanTextReadsBothTimesAndTheLength) {
    EXPECT_EQ(grid.spanText(540, 630),
              grid.timeText(540) + QStringLiteral(" to ") + grid.timeText(630) + QStringLiteral(" · 90 min"));
}

TEST_F(GridTest, HoverChangesOnlyOnANewBlockOrZone) {
    const DayBlock block = placeholder(540, 630);
    show();
    grid.hoverTo({200, 150});
    EXPECT_EQ(grid.hovered(), block.id);
    EXPECT_FALSE(grid.hoveredEdge());
    grid.hoverTo({200, 185});
    EXPECT_EQ(grid.hoveredEdge(), block.id);
    grid.hoverTo({200, 189});
    EXPECT_EQ(grid.hoveredEdge(), block.id);
    grid.hoverTo({200, 190});
    EXPECT_FALSE(grid.hovered());
    EXPECT_FALSE(grid.hoveredEdge());
    grid.hoverTo({200, 150});
    grid.hoverLeft();
    EXPECT_FALSE(grid.hovered());
}

}  // namespace
}  // namespace qiro::test
