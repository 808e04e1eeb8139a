// The kit's shadow: its image is the blur of the drop shadow it replaces,
// stretching it in nine slices draws what a whole image of the rectangle
// would, it draws under the software scene graph, and a bad address is
// refused quietly.

#include "design/support/DesignTestSupport.h"

#include "QiroDesign/ShadowImageProvider.h"
#include "QiroDesign/ShadowSlice.h"

#include <QPainter>

#include <cmath>

namespace qiro {
namespace {

// The graphical-effects blur for radius 10 and 21 samples, worked out here
// from its definition: weights exp(-x² / 2σ²) at whole pixels -10..10, with
// σ = 11 / 3.3333, normalised; the result divided by 0.98 and clamped.
double effectAlpha(int distanceOutside) {
    const double deviation = 11 / 3.3333;
    double all = 0;
    double inside = 0;
    for (int x = -10; x <= 10; ++x) {
        const double w = std::exp(-x * x / (2 * deviation * deviation));
        all += w;
        // A long straight side: the pixel `distanceOutside` beyond it sees
        // the rectangle at offsets of more than that.
        if (x > distanceOutside - 1)
            inside += w;
    }
    return std::min(1.0, inside / all / 0.98);
}

TEST(KivShadowImage, IsTheDropShadowsBlurAcrossAStraightSide) {
    const ShadowLook look{false, 0, 10, 21, Qt::black};
    const QImage image = shadowImage(look, QSize(200, 200));
    ASSERT_EQ(image.size(), QSize(220, 220)) << "the radius of room on every side";
    // Along the middle of the left side (x = 10 is the rectangle's first column).
    const int y = 110;
    for (int outside = 0; outside <= 11; ++outside) {
        SCOPED_TRACE(outside);
        const int x = 10 - outside;
        const double alpha = x >= 0 ? qAlpha(image.pixel(x, y)) / 255.0 : 0;
        EXPECT_NEAR(alpha, effectAlpha(outside), 1.5 / 255);
    }
    EXPECT_EQ(qAlpha(image.pixel(110, 110)), 255) << "solid well inside";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "nothing at the far corner";
}

// The nine-slice shadow of a rectangle, drawn by the scene graph, against the
// whole image of that rectangle painted by hand.
TEST(KivShadow, StretchedSlicesDrawWhatTheWholeImageWould) {
    struct Case {
        const char* name;
        QSize size;
        bool continuous;
    };
    const Case cases[] = {
        {"wide and tall, continuous corners", {300, 180}, true},
        {"narrow: drawn whole across, stretched down", {30, 160}, true},
        {"small: drawn whole", {24, 20}, false},
        {"wide and tall, circular corners", {260, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray ground = c.continuous
            ? "ContinuousRect { id: ground; x: 60; y: 50; width: %1; height: %2; radius: 10; color: \"transparent\" }"
            : "Rectangle { id: ground; x: 60; y: 50; width: %1; height: %2; radius: 10; color: \"transparent\" }";
        const QByteArray body = "Rectangle { anchors.fill: parent; color: \"white\" }\n"
                                "KivShadow { anchors.fill: ground; source: ground; color: Qt.rgba(0, 0, 0, 0.5) }\n" +
                                QString::fromLatin1(ground).arg(c.size.width()).arg(c.size.height()).toLatin1();
        test::KitWindow w(body, {480, 320});
        ASSERT_TRUE(w.ready);
        const QImage drawn = w.grab().convertToFormat(QImage::Format_RGB32);

        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setOpacity(0.5);
            // 10 of room, 3 down.
            painter.drawImage(QPoint(60 - 10, 50 - 10 + 3),
                              shadowImage(ShadowLook{c.continuous, 10, 10, 21, Qt::black}, c.size));
        }
        int worst = 0;
        QPoint at;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int d = std::abs(qRed(drawn.pixel(x, y)) - qRed(expected.pixel(x, y)));
                if (d > worst) {
                    worst = d;
                    at = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, 3) << "at " << at.x() << "," << at.y();
        // And it is a shadow: darker just below the rectangle than far away.
        EXPECT_LT(qRed(drawn.pixel(60 + c.size.width() / 2, 50 + c.size.height() + 2)), 235);
        EXPECT_EQ(qRed(drawn.pixel(5, 5)), 255);
    }
}

// The colour's alpha is the item's opacity; its hue is drawn; a change of
// strength (the command bar's shadow darkens while open) keeps the image.
TEST(KivShadow, TakesItsColourAndStrength) {
    test::KitWindow w(R"(
        property real strength: 0.2
        Rectangle { anchors.fill: parent; color: "white" }
        KivShadow { objectName: "shadow"; anchors.fill: ground; source: ground
                    color: Qt.rgba(0, 0, 1, window.strength) }
        Rectangle { id: ground; x: 60; y: 60; width: 200; height: 100; radius: 6; color: "white" }
        )",
                      {360, 240});
    ASSERT_TRUE(w.ready);
    const QPoint below(160, 60 + 100 + 3);
    const QRgb light = w.pixel(below);
    EXPECT_EQ(qBlue(light), 255) << "blue keeps its blue";
    EXPECT_LT(qRed(light), 250);
    QQuickItem* image = w.item(QStringLiteral("shadow"))->childItems().value(0);
    ASSERT_NE(image, nullptr);
    const QString source = image->property("source").toString();
    EXPECT_TRUE(source.startsWith(QStringLiteral("image://kivshadow/r/6/10/21/0x0/0000ff"))) << source.toStdString();

    w.root->setProperty("strength", 0.4);
    EXPECT_LT(qRed(w.pixel(below)), qRed(light)) << "stronger";
    EXPECT_EQ(image->property("source").toString(), source);
}

TEST(KivShadowImage, AMalformedAddressGivesATransparentPixel) {
    ShadowImageProvider provider;
    for (const char* id : {"", "c/10/10/21/0x0", "x/10/10/21/0x0/000000", "c/ten/10/21/0x0/000000",
                           "c/10/10/21/0x0/notacolour", "c/10/10/21/99999x0/000000", "r/10/-1/21/0x0/000000"}) {
        SCOPED_TRACE(id);
        QSize size;
        const QImage image = provider.requestImage(QString::fromLatin1(id), &size, {});
        EXPECT_EQ(size, QSize(1, 1));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    QSize size;
    provider.requestImage(QStringLiteral("c/10/10/21/0x0/000000"), &size, {});
    const ShadowLook look{true, 10, 10, 21, Qt::black};
    EXPECT_EQ(size, QSize(look.stretchLength() + 20, look.stretchLength() + 20));
}

}  // namespace
}  // namespace qiro
