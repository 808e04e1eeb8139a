// The row surface's rules without a window: the press-drag-release machine,
// both key tables, drop text and distance, tooltip strips and box rectangles.

#include "Qiro/Rows/RowGesture.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using E = RowEvent;
using T = RowGesture::Tracking;
const QRectF kBounds(0, 0, 400, 40);

RowFacts facts(RowDragStyle drag = RowDragStyle::reorder) {
    RowFacts f;
    f.drag = drag;
    f.rowKeysEnabled = true;
    f.boxKeysEnabled = true;
    return f;
}

TEST(RowGesture, BoxRectanglesByRowKind) {
    RowFacts card;
    card.boardCard = true;
    card.child = true;  // a card keeps its place as a subtask
    RowFacts child;
    child.child = true;
    EXPECT_EQ(RowGesture::boxRect(card), QRectF(11, 11, 24, 24));
    EXPECT_EQ(RowGesture::boxRect(child), QRectF(10, 4, 24, 24));
    EXPECT_EQ(RowGesture::boxRect(RowFacts{}), QRectF(10, 8, 24, 24));
    EXPECT_EQ(RowGesture::grownBoxRect(RowFacts{}), QRectF(9, 7, 26, 26));
}

// A sequence of mouse steps and what each reports.
struct Step {
    enum Kind { press, move, release, cancel } kind;
    QPointF point;
    QList<E> expected;
};

struct GestureCase {
    const char* name;
    RowDragStyle drag;
    QList<Step> steps;
    T endState;
};

class GestureTable : public ::testing::TestWithParam<GestureCase> {};

TEST_P(GestureTable, ReportsInOrder) {
    const GestureCase& c = GetParam();
    RowGesture g;
    const RowFacts f = facts(c.drag);
    for (const Step& s : c.steps) {
        QList<E> got;
        switch (s.kind) {
        case Step::press: got = g.press(f, s.point); break;
        case Step::move: got = g.move(f, s.point); break;
        case Step::release: got = g.release(f, s.point, kBounds); break;
        case Step::cancel: got = g.cancelPress(); break;
        }
        EXPECT_EQ(got, s.expected) << c.name << " at (" << s.point.x() << ", " << s.point.y() << ")";
    }
    EXPECT_EQ(g.tracking(), c.endState) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    RowSurfaceEdges, GestureTable,
    ::testing::Values(
        // The exact box at the press, then the box grown by one point.
        GestureCase{"box press released just outside the box but within 1 pt",
                    RowDragStyle::reorder,
                    {{Step::press, {10, 8}, {E::boxDown}}, {Step::move, {34.9, 20}, {}},
                     {Step::release, {34.9, 20}, {E::boxUp}}},
                    T::idle},
        GestureCase{"press just outside the exact box is a row press",
                    RowDragStyle::reorder,
                    {{Step::press, {9.5, 8}, {}}, {Step::release, {9.5, 8}, {E::click}}},
                    T::idle},
        GestureCase{"wandering farther cancels at once; the release fires nothing",
                    RowDragStyle::reorder,
                    {{Step::press, {20, 20}, {E::boxDown}}, {Step::move, {35.5, 20}, {E::boxCancel}},
                     {Step::release, {20, 20}, {}}},
                    T::idle},
        GestureCase{"box released outside the grown box cancels",
                    RowDragStyle::reorder,
                    {{Step::press, {20, 20}, {E::boxDown}}, {Step::release, {36, 20}, {E::boxCancel}}},
                    T::idle},
        GestureCase{"a row press moving under 3 pt is one click",
                    RowDragStyle::reorder,
                    {{Step::press, {100, 20}, {}}, {Step::move, {102.9, 20}, {}},
                     {Step::release, {102.9, 20}, {E::click}}},
                    T::idle},
        GestureCase{"3 pt on a reorder row starts a drag and never clicks",
                    RowDragStyle::reorder,
                    {{Step::press, {100, 20}, {}}, {Step::move, {103, 20}, {E::startDrag}},
                     {Step::move, {140, 20}, {}}, {Step::release, {140, 20}, {}}},
                    T::dragging},
        GestureCase{"3 pt on a lifted row starts a drag",
                    RowDragStyle::lifted,
                    {{Step::press, {100, 20}, {}}, {Step::move, {100, 23}, {E::startDrag}}},
                    T::dragging},
        GestureCase{"a none row still clicks after any move",
                    RowDragStyle::none,
                    {{Step::press, {100, 20}, {}}, {Step::move, {180, 30}, {}},
                     {Step::release, {180, 30}, {E::click}}},
                    T::idle},
        GestureCase{"a none row released outside fires nothing",
                    RowDragStyle::none,
                    {{Step::press, {100, 20}, {}}, {Step::release, {100, 60}, {}}},
                    T::idle},
        GestureCase{"cancelPress abandons a held box press once",
                    RowDragStyle::reorder,
                    {{Step::press, {20, 20}, {E::boxDown}}, {Step::cancel, {}, {E::boxCancel}},
                     {Step::cancel, {}, {}}, {Step::release, {20, 20}, {}}},
                    T::idle},
        GestureCase{"cancelPress during a row press does nothing",
                    RowDragStyle::reorder,
                    {{Step::press, {100, 20}, {}}, {Step::cancel, {}, {}}, {Step::release, {100, 20}, {E::click}}},
                    T::idle}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(RowGesture, DragEndReturnsToIdle) {
    RowGesture g;
    g.press(facts(), {100, 20});
    g.move(facts(), {110, 20});
    ASSERT_EQ(g.tracking(), T::dragging);
    g.dragEnded();
    EXPECT_EQ(g.tracking(), T::idle);
}

TEST(RowGesture, KeyTables) {
    RowFacts on = facts();
    RowFacts off = facts();
    off.rowKeysEnabled = false;
    off.boxKeysEnabled = false;
    RowFacts withEscape = facts();
    withEscape.hasEscape = true;
    struct Case {
        const char* name;
        QList<E> got;
        QList<E> expected;
    } cases[] = {
        {"Return opens", RowGesture::rowKeyDown(on, RowKey::returnKey, false), {E::open}},
        {"Enter opens", RowGesture::rowKeyDown(on, RowKey::enter, false), {E::open}},
        {"Space presses the box", RowGesture::rowKeyDown(on, RowKey::space, false), {E::boxDown}},
        {"Space auto-repeat is ignored", RowGesture::rowKeyDown(on, RowKey::space, true), {}},
        {"Space up releases", RowGesture::rowKeyUp(on, RowKey::space), {E::boxUp}},
        {"Space with keys off passes on", RowGesture::rowKeyDown(off, RowKey::space, false), {E::passOn}},
        {"Space up with keys off passes on", RowGesture::rowKeyUp(off, RowKey::space), {E::passOn}},
        {"Escape without handler cancels", RowGesture::rowKeyDown(on, RowKey::escape, false), {E::boxCancel}},
        {"Escape with handler escapes only", RowGesture::rowKeyDown(withEscape, RowKey::escape, false), {E::escape}},
        {"Shift+F10 shows the menu", RowGesture::rowKeyDown(on, RowKey::shiftF10, false), {E::showMenu}},
        {"Menu key shows the menu", RowGesture::rowKeyDown(on, RowKey::menuKey, false), {E::showMenu}},
        {"other keys pass on", RowGesture::rowKeyDown(on, RowKey::other, false), {E::passOn}},
        {"Return up passes on", RowGesture::rowKeyUp(on, RowKey::returnKey), {E::passOn}},
        {"box Return activates", RowGesture::boxKeyDown(on, RowKey::returnKey, false), {E::boxActivate}},
        {"box Enter activates", RowGesture::boxKeyDown(on, RowKey::enter, false), {E::boxActivate}},
        {"box Space presses", RowGesture::boxKeyDown(on, RowKey::space, false), {E::boxDown}},
        {"box Space repeat ignored", RowGesture::boxKeyDown(on, RowKey::space, true), {}},
        {"box Space up releases", RowGesture::boxKeyUp(on, RowKey::space), {E::boxUp}},
        {"box Space with keys off passes on", RowGesture::boxKeyDown(off, RowKey::space, false), {E::passOn}},
        {"box Escape with handler", RowGesture::boxKeyDown(withEscape, RowKey::escape, false), {E::escape}},
        {"box other passes on", RowGesture::boxKeyDown(on, RowKey::other, false), {E::passOn}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(RowGesture, DropTextSplitsAtEveryNewlineKindAndSkipsNonIDs) {
    const QString a = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const QString b = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    const QUuid ida = QUuid::fromString(a);
    const QUuid idb = QUuid::fromString(b);
    struct Case {
        const char* name;
        QString text;
        QList<QUuid> expected;
    } cases[] = {
        {"one id", a, {ida}},
        {"CR LF", a + QStringLiteral("\r\n") + b, {ida, idb}},
        {"LF", a + QStringLiteral("\n") + b, {ida, idb}},
        {"VT", a + QChar(0x0B) + b, {ida, idb}},
        {"FF", a + QChar(0x0C) + b, {ida, idb}},
        {"CR", a + QChar(0x0D) + b, {ida, idb}},
        {"NEL", a + QChar(0x85) + b, {ida, idb}},
        {"LS", a + QChar(0x2028) + b, {ida, idb}},
        {"PS", a + QChar(0x2029) + b, {ida, idb}},
        {"lower case and junk lines", QStringLiteral("hello\n") + b + QStringLiteral("\n\n{") + a + QStringLiteral("}"),
         {idb}},
        {"no id", QStringLiteral("just words"), {}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowGesture::dropIDs(c.text), c.expected) << c.name;
}

TEST(RowGesture, DropStepByWindowDistance) {
    EXPECT_EQ(RowGesture::dropStep(31.9), 0);
    EXPECT_EQ(RowGesture::dropStep(-31.9), 0);
    EXPECT_EQ(RowGesture::dropStep(32), 1);
    EXPECT_EQ(RowGesture::dropStep(-40), -1);
    EXPECT_EQ(RowGesture::dropStep(0), 0);
}

TEST(RowGesture, KeyReachabilityEndsAtTheContentsRightEdge) {
    // (content's right edge, row's left edge in content coordinates) -> reachable
    EXPECT_TRUE(RowGesture::keyReachable(800, 0));
    EXPECT_TRUE(RowGesture::keyReachable(800, 799.5)) << "one point still inside";
    EXPECT_FALSE(RowGesture::keyReachable(800, 800)) << "starting at the edge is outside";
    EXPECT_FALSE(RowGesture::keyReachable(800, 1200));
    EXPECT_TRUE(RowGesture::keyReachable(800, -300)) << "off to the left stays reachable";
}

TEST(RowGesture, ToolTipRegions) {
    const RowFacts f;
    const QString box = QStringLiteral("box tip");
    const std::optional<QString> project = QStringLiteral("Home");
    // Width 400, no trailing label: e = 400 - 10 - 0 - 8 = 382; strip 379...393.
    struct Case {
        const char* name;
        QPointF point;
        std::optional<QString> projectTip;
        std::optional<qreal> label;
        QString expected;
    } cases[] = {
        {"over the box", {20, 20}, project, std::nullopt, box},
        {"strip at y 24", {382, 24}, project, std::nullopt, *project},
        {"strip at y 25", {382, 25}, project, std::nullopt, QString()},
        {"strip left edge", {379, 10}, project, std::nullopt, *project},
        {"left of the strip", {378.9, 10}, project, std::nullopt, QString()},
        {"strip right edge", {393, 10}, project, std::nullopt, *project},
        {"no project tip", {382, 10}, std::nullopt, std::nullopt, QString()},
        // A 40-wide label moves the strip 50 left: e = 332.
        {"with a trailing label", {332, 10}, project, 40.0, *project},
        {"old strip with a label", {382, 10}, project, 40.0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowGesture::toolTip(f, c.point, 400, box, c.projectTip, c.label), c.expected) << c.name;
}

}  // namespace
}  // namespace qiro
