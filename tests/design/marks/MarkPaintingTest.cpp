// The marks as drawn: colours and shapes read back from pixels, painted ten
// times larger so that strokes have solid middles; and the completion box
// and robot glyph as QML items (hit box, words, the finish wiggle's trigger).

#include "design/support/DesignTestSupport.h"

#include "QiroDesign/Marks/CompletionRingMark.h"
#include "QiroDesign/Marks/MarkPictures.h"
#include "QiroDesign/Marks/RestingBoxGlyph.h"
#include "QiroDesign/Marks/RobotGlyph.h"

#include <QAccessible>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace qiro {
namespace {

constexpr qreal kScale = 10;

// A 24 x 24 mark box (plus a margin) painted at ten times its size; the
// mark's centre is (12 + margin, 12 + margin) in mark units.
class Canvas {
public:
    explicit Canvas(qreal margin = 0) : m_margin(margin), m_image(int((24 + 2 * margin) * kScale), int((24 + 2 * margin) * kScale), QImage::Format_ARGB32) {
        m_image.fill(Qt::transparent);
    }
    template <typename Paint>
    void paint(Paint paint) {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kScale, kScale);
        paint(painter, QPointF(12 + m_margin, 12 + m_margin));
    }
    // The colour at a point given in mark units from the mark's centre.
    QColor at(qreal dx, qreal dy) const {
        return m_image.pixelColor(int((12 + m_margin + dx) * kScale), int((12 + m_margin + dy) * kScale));
    }

private:
    qreal m_margin;
    QImage m_image;
};

bool sameRgb(const QColor& a, const QColor& b, int tolerance = 3) {
    return a.alpha() > 0 && std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor theme(Tokens::Theme role, bool dark) {
    return Tokens::theme(role, dark);
}

TEST(CompletionRingPainting, OutlineFillAndLooks) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        CompletionRingLook look;
        look.priority = Priority::p1;
        look.dark = dark;
        Canvas plain;
        plain.paint([&](QPainter& p, QPointF c) { paintCompletionRing(p, c, look); });
        // The left side's middle is 8.5 from the centre.
        EXPECT_TRUE(sameRgb(plain.at(-8.5, 0), Tokens::forPriority(Priority::p1, dark)));
        EXPECT_EQ(plain.at(-9.3, 0).alpha(), 0) << "1.4 wide: nothing 0.8 outside the edge";
        const QColor wash = plain.at(0, 0);
        EXPECT_NEAR(wash.alphaF(), 0.07, 0.01);
        EXPECT_TRUE(sameRgb(wash, theme(Tokens::Theme::Accent, true), 8)) << "the fixed blue wash";

        CompletionRingLook contrast = look;
        contrast.increasedContrast = true;
        contrast.reduceTransparency = true;
        Canvas strong;
        strong.paint([&](QPainter& p, QPointF c) { paintCompletionRing(p, c, contrast); });
        EXPECT_TRUE(sameRgb(strong.at(-8.5, 0), theme(Tokens::Theme::HighContrastInk, dark)));
        EXPECT_TRUE(sameRgb(strong.at(-9.3, 0), theme(Tokens::Theme::HighContrastInk, dark), 40)) << "1.8 wide";
        EXPECT_EQ(strong.at(0, 0).alpha(), 255);
        EXPECT_TRUE(sameRgb(strong.at(0, 0), theme(Tokens::Theme::SolidGround, dark)));
    }
}

TEST(CompletionRingPainting, HandOffLooksCheckAndFocus) {
    const QColor accent = theme(Tokens::Theme::Accent, false);
    const QColor p2 = Tokens::forPriority(Priority::p2, false);
    auto paint = [](CompletionRingLook look, qreal margin = 0) {
        look.priority = Priority::p2;
        auto canvas = std::make_unique<Canvas>(margin);
        canvas->paint([&](QPainter& p, QPointF c) { paintCompletionRing(p, c, look); });
        return canvas;
    };
    // Working: the accent arc from 5% to 30% of the outline (round the bottom-right corner).
    CompletionRingLook working;
    working.appearance = CompletionAppearance::working;
    auto w = paint(working);
    EXPECT_TRUE(sameRgb(w->at(0, 8.5), accent)) << "a quarter of the way round";
    EXPECT_TRUE(sameRgb(w->at(8.5, 0), p2)) << "the start is not on the arc";
    EXPECT_TRUE(sameRgb(w->at(-8.5, 0), p2));

    // Needs you: the badge on the top-right corner, ringed in the deep background.
    CompletionRingLook needsYou;
    needsYou.appearance = CompletionAppearance::needsYou;
    auto n = paint(needsYou, 4);
    EXPECT_TRUE(sameRgb(n->at(8.5, -8.5), accent));
    EXPECT_TRUE(sameRgb(n->at(8.5 + 2.8, -8.5), theme(Tokens::Theme::DeepBackground, false)));

    // Queued: dashes of 3 with gaps of 2 along the sides.
    CompletionRingLook queued;
    queued.appearance = CompletionAppearance::queued;
    auto q = paint(queued);
    int inked = 0, clear = 0;
    for (qreal y = -3; y <= 3; y += 0.25)
        (q->at(-8.5, y).alpha() > 128 ? inked : clear) += 1;
    EXPECT_GT(inked, 5);
    EXPECT_GT(clear, 5);

    // The check: solid when done, faint while hovered, none otherwise.
    CompletionRingLook done;
    done.done = true;
    EXPECT_TRUE(sameRgb(paint(done)->at(-1.2, 2.9), p2));
    CompletionRingLook hovered;
    hovered.hovering = true;
    EXPECT_NEAR(paint(hovered)->at(-1.2, 2.9).alphaF(), 0.35, 0.06);
    EXPECT_LT(paint({})->at(-1.2, 2.9).alphaF(), 0.1);

    // Focus: a 2-wide accent ring 3.7 outside the box.
    CompletionRingLook focused;
    focused.focused = true;
    EXPECT_TRUE(sameRgb(paint(focused, 4)->at(-8.5 - 3.7, 0), accent));
    EXPECT_EQ(paint({}, 4)->at(-8.5 - 3.7, 0).alpha(), 0);
}

TEST(RobotGlyphPainting, FacesAntennaAndColours) {
    auto paint = [](RobotGlyphLook look) {
        auto canvas = std::make_unique<Canvas>(6);
        canvas->paint([&](QPainter& p, QPointF c) { paintRobotGlyph(p, c, look); });
        return canvas;
    };
    const QColor accent = theme(Tokens::Theme::Accent, false);
    const QColor ink = theme(Tokens::Theme::Ink, false);
    // Head units from the centre: a head point (x, y) is (x - 8.5, y - 8.5).
    const QPointF stalk(4.75 - 8.5, -1.35 - 8.5);
    const QPointF eye(6 - 8.5, 8.5 - 8.5);

    RobotGlyphLook rest;
    rest.priority = Priority::p3;
    auto r = paint(rest);
    EXPECT_EQ(r->at(stalk.x(), stalk.y()).alpha(), 0) << "no antenna at rest";
    EXPECT_LT(r->at(eye.x(), eye.y()).alphaF(), 0.1) << "no eyes at rest";
    EXPECT_TRUE(sameRgb(r->at(-8.5, 0), Tokens::forPriority(Priority::p3, false)));

    RobotGlyphLook open = rest;
    open.face = RobotFace::open;
    auto o = paint(open);
    EXPECT_TRUE(sameRgb(o->at(stalk.x(), stalk.y()), accent));
    EXPECT_TRUE(sameRgb(o->at(eye.x(), eye.y()), ink));

    RobotGlyphLook checked = rest;
    checked.face = RobotFace::checked;
    auto k = paint(checked);
    EXPECT_TRUE(sameRgb(k->at(7.4 - 8.5, 11.6 - 8.5), accent));
    EXPECT_EQ(k->at(stalk.x(), stalk.y()).alpha(), 0);
    checked.boardCard = true;
    auto card = paint(checked);
    EXPECT_TRUE(sameRgb(card->at(-8.5, 0), accent)) << "a checked glyph on a card is outlined in accent";
    EXPECT_EQ(card->at(0, 6).alpha(), 255) << "opaque ground on a card";

    // Increased contrast: the outline in the contrast ink, the antenna still accent.
    RobotGlyphLook contrast = open;
    contrast.increasedContrast = true;
    auto c = paint(contrast);
    EXPECT_TRUE(sameRgb(c->at(-8.5, 0), theme(Tokens::Theme::HighContrastInk, false)));
    EXPECT_TRUE(sameRgb(c->at(stalk.x(), stalk.y()), accent));
    // A caller's ink colours outline and antenna.
    RobotGlyphLook inked = open;
    inked.ink = QColor(0x8F, 0xBF, 0x8F);
    auto i = paint(inked);
    EXPECT_TRUE(sameRgb(i->at(-8.5, 0), inked.ink));
    EXPECT_TRUE(sameRgb(i->at(stalk.x(), stalk.y()), inked.ink));

    // A wake pose with a full dip dims the priority outline to 0.45.
    RobotGlyphLook waking = rest;
    waking.wake = RobotWakePose::at(0.32, false, false);
    waking.wake->sweep = 0;
    EXPECT_NEAR(paint(waking)->at(-8.5, 0).alphaF(), 0.45, 0.05);

    // The finish wiggle moves the whole glyph 1.375 to the right at phase 1/12.
    RobotGlyphLook wiggling = rest;
    wiggling.finishPhase = 1.0 / 12;
    auto moved = paint(wiggling);
    EXPECT_EQ(moved->at(-8.5 - 0.7, 0).alpha(), 0);
    EXPECT_TRUE(sameRgb(moved->at(-8.5 + 1.375, 0), Tokens::forPriority(Priority::p3, false)));
    wiggling.reduceMotion = true;
    EXPECT_TRUE(sameRgb(paint(wiggling)->at(-8.5, 0), Tokens::forPriority(Priority::p3, false)));
}

TEST(RestingBoxPainting, OutlineAtEverySizeAndTheCheck) {
    Canvas canvas;
    canvas.paint([](QPainter& p, QPointF c) { paintRestingBox(p, c, true, Priority::p1, 17, true); });
    EXPECT_TRUE(sameRgb(canvas.at(-8.5, 0), Tokens::forPriority(Priority::p1, true)));
    EXPECT_TRUE(sameRgb(canvas.at(7.4 - 8.5, 11.6 - 8.5), theme(Tokens::Theme::Accent, true)));
    Canvas big(6);
    big.paint([](QPainter& p, QPointF c) { paintRestingBox(p, c, false, Priority::p1, 34, false); });
    // The outline stays 1.4 wide at 34: nothing 0.8 outside its edge.
    EXPECT_TRUE(sameRgb(big.at(-17, 0), Tokens::forPriority(Priority::p1, false)));
    EXPECT_EQ(big.at(-17.8, 0).alpha(), 0);
}

// The lowest priority's box is outlined in its own grey in dark as in light;
// that grey still stands out from the page's dark ground as a graphic must.
TEST(RestingBoxPainting, TheLowestPriorityBoxKeepsItsGreyInDark) {
    Canvas dark;
    dark.paint([](QPainter& p, QPointF c) { paintRestingBox(p, c, false, Priority::p4, 17, true); });
    const QColor outline = dark.at(-8.5, 0);
    EXPECT_TRUE(sameRgb(outline, Tokens::forPriority(Priority::p4, true)));
    // At least 3:1 against the page's dark ground.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double ground = luminance(theme(Tokens::Theme::Background, true));
    EXPECT_GE((luminance(outline) + 0.05) / (ground + 0.05), 3.0);
    Canvas light;
    light.paint([](QPainter& p, QPointF c) { paintRestingBox(p, c, false, Priority::p4, 17, false); });
    EXPECT_TRUE(sameRgb(light.at(-8.5, 0), Tokens::forPriority(Priority::p4, false)));
}

// A still mark is copied from a picture drawn once per look, scale and
// sub-pixel place: the copy lands where the paths would have been drawn, and
// a look never gets another look's picture.
TEST(MarkPictures, TheCopiedPictureIsThePaintedMark) {
    using Paint = std::function<void(QPainter&, QPointF)>;
    struct Case {
        const char* name;
        Paint direct;
        Paint asItemPaints;
    };
    RestingBoxGlyph resting;
    resting.setPriority(1);
    RestingBoxGlyph checked;
    checked.setPriority(1);
    checked.setChecked(true);
    CompletionRingLook plain;
    plain.priority = Priority::p2;
    CompletionRingLook working = plain;
    working.appearance = CompletionAppearance::working;
    working.focused = true;
    CompletionRingLook doneDark = plain;
    doneDark.done = true;
    doneDark.dark = true;
    RobotGlyphLook awake;
    awake.face = RobotFace::awake;
    awake.priority = Priority::p1;
    RobotGlyphLook happy = awake;
    happy.face = RobotFace::happy;
    happy.dark = true;
    const auto ring = [](const CompletionRingLook& look) {
        return Case{"", [look](QPainter& p, QPointF c) { paintCompletionRing(p, c, look); },
                    [look](QPainter& p, QPointF c) { paintCompletionRingMark(p, c, look); }};
    };
    const auto robot = [](const RobotGlyphLook& look) {
        return Case{"", [look](QPainter& p, QPointF c) { paintRobotGlyph(p, c, look); },
                    [look](QPainter& p, QPointF c) { paintRobotGlyphMark(p, c, look); }};
    };
    std::vector<Case> cases = {
        {"resting box", [](QPainter& p, QPointF c) { paintRestingBox(p, c, false, Priority::p1, 17, false); },
         [&](QPainter& p, QPointF c) { resting.paintMark(p, c); }},
        {"checked resting box", [](QPainter& p, QPointF c) { paintRestingBox(p, c, true, Priority::p1, 17, false); },
         [&](QPainter& p, QPointF c) { checked.paintMark(p, c); }},
    };
    for (auto [name, look] : {std::pair{"plain ring", plain}, {"working ring with focus", working},
                              {"done ring in dark", doneDark}}) {
        cases.push_back(ring(look));
        cases.back().name = name;
    }
    for (auto [name, look] : {std::pair{"awake robot", awake}, {"happy robot in dark", happy}}) {
        cases.push_back(robot(look));
        cases.back().name = name;
    }
    MarkPictures::clear();
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QPointF shift : {QPointF(3, 4), QPointF(3.5, 4.25)}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1 ratio %2 shift %3,%4")
                                 .arg(QLatin1String(c.name)).arg(ratio).arg(shift.x()).arg(shift.y()).toStdString());
                const auto draw = [&](const Paint& paint) {
                    QImage image(int(40 * ratio), int(40 * ratio), QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.translate(shift);
                    paint(painter, QPointF(16, 16));
                    return image;
                };
                const QImage painted = draw(c.direct);
                for (int pass = 0; pass < 2; ++pass) {  // drawn, then copied from the cache
                    const QImage copied = draw(c.asItemPaints);
                    int worst = 0;
                    for (int y = 0; y < painted.height(); ++y) {
                        for (int x = 0; x < painted.width(); ++x) {
                            const QRgb a = painted.pixel(x, y);
                            const QRgb b = copied.pixel(x, y);
                            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                        }
                    }
                    EXPECT_LE(worst, 2) << "pass " << pass;
                }
            }
        }
    }
}

// A hidden mark is not painted until it shows; then it is.
TEST(RestingBoxControl, AHiddenBoxPaintsOnceShown) {
    test::KitWindow w(R"(
        Rectangle { anchors.fill: parent; color: "white" }
        RestingBoxGlyph { objectName: "box"; x: 20; y: 20; priority: 1; visible: false })");
    ASSERT_TRUE(w.ready);
    QQuickItem* box = w.item(QStringLiteral("box"));
    ASSERT_NE(box, nullptr);
    // On the box's left edge, half way down.
    const QPoint edge(20 + 12 - 8, 20 + 12);
    const auto edgeColour = [&] { return w.window->grabWindow().pixelColor(edge); };
    EXPECT_EQ(edgeColour(), QColor(Qt::white));
    box->setVisible(true);
    EXPECT_TRUE(test::eventually([&] { return edgeColour() != QColor(Qt::white); }));
    const QColor outline = edgeColour();
    EXPECT_LT(outline.lightness(), 230) << "the priority outline shows";
}

// The completion box as a control: the 24 x 24 box takes clicks whatever its size.
TEST(CompletionRingControl, TheLayoutBoxTakesTheClicks) {
    test::KitWindow w(R"(
        property int smallHits: 0
        property int largeHits: 0
        CompletionRing { objectName: "small"; x: 20; y: 20; size: 14; onActivated: window.smallHits++ }
        CompletionRing { objectName: "large"; x: 100; y: 20; size: 30; onActivated: window.largeHits++ })");
    ASSERT_TRUE(w.ready);
    QQuickItem* small = w.item(QStringLiteral("small"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width(), 24);
    w.clickAt({21, 21});  // outside the 14-point box, inside its 24-point square
    EXPECT_EQ(w.root->property("smallHits").toInt(), 1);
    w.clickAt({98, 32});  // inside the drawn 30-point box, outside the square
    EXPECT_EQ(w.root->property("largeHits").toInt(), 0);
    w.clickAt({123, 32});
    EXPECT_EQ(w.root->property("largeHits").toInt(), 1);

    // Keyboard: Space presses it once it has focus.
    small->forceActiveFocus();
    w.key(Qt::Key_Space);
    EXPECT_EQ(w.root->property("smallHits").toInt(), 2);

    // The words follow `done`.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(small);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Complete task"));
    small->setProperty("done", true);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Undo completion"));
}

TEST(RobotGlyphControl, FinishWiggleOnTurningHappyOrDone) {
    test::KitWindow w(R"(
        RobotGlyph { objectName: "glyph"; face: RobotGlyph.Working }
        RobotGlyph { objectName: "born happy"; x: 40; face: RobotGlyph.Happy }
        RobotGlyph { objectName: "calm"; x: 80; face: RobotGlyph.Working; forceReduceMotion: true })");
    ASSERT_TRUE(w.ready);
    QQuickItem* glyph = w.item(QStringLiteral("glyph"));
    auto phase = [](QQuickItem* item) { return item->property("finishPhase").toDouble(); };
    auto setFace = [](QQuickItem* item, RobotGlyph::Face face) { item->setProperty("face", face); };

    setFace(glyph, RobotGlyph::Happy);
    EXPECT_TRUE(test::eventually([&] { return phase(glyph) == 1; }));
    setFace(glyph, RobotGlyph::Happy);  // the same face again plays nothing
    setFace(glyph, RobotGlyph::Done);
    EXPECT_TRUE(test::eventually([&] { return phase(glyph) == 2; }));
    setFace(glyph, RobotGlyph::Happy);
    EXPECT_TRUE(test::eventually([&] { return phase(glyph) == 3; }));
    setFace(glyph, RobotGlyph::Awake);
    QTest::qWait(50);
    EXPECT_EQ(phase(glyph), 3);

    EXPECT_EQ(phase(w.item(QStringLiteral("born happy"))), 0) << "a glyph first shown happy does not wiggle";
    QQuickItem* calm = w.item(QStringLiteral("calm"));
    setFace(calm, RobotGlyph::Happy);
    w.tokens().setReduceMotion(true);
    setFace(glyph, RobotGlyph::Done);
    QTest::qWait(50);
    EXPECT_EQ(phase(calm), 0);
    EXPECT_EQ(phase(glyph), 3) << "the system's reduce motion stops it too";
}

}  // namespace
}  // namespace qiro
