// Every scroll bar Qt Quick makes is the kit's: ScrollView, Flickable and
// ListView with a plain ScrollBar or ScrollIndicator, the kit's scroll view,
// and every page of the gallery. The knob: inset 3 across its thickness, in
// the secondary ink at 0.55, no track.

#include "design/support/DesignTestSupport.h"

#include <QDir>
#include <QQmlContext>

#include <gmock/gmock.h>

namespace qiro {
namespace {

// The style's ScrollBar is a type of its own derived from KivScrollBar.
bool isKitScroller(QQuickItem* item) {
    for (const QMetaObject* type = item->metaObject(); type; type = type->superClass()) {
        const QLatin1String name(type->className());
        if (name.startsWith(QLatin1String("KivScrollBar")) || name.startsWith(QLatin1String("KivScrollIndicator")))
            return true;
    }
    return false;
}

// Scroll bars and indicators under `root`: (kit ones, others).
std::pair<int, QStringList> scrollers(QQuickItem* root) {
    std::pair<int, QStringList> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->inherits("QQuickScrollBar") || item->inherits("QQuickScrollIndicator")) {
            if (isKitScroller(item))
                ++found.first;
            else
                found.second << QString::fromLatin1(item->metaObject()->className());
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

TEST(KitStyle, PlainScrollBarsAreTheKits) {
    test::KitWindow w(R"(
        ScrollView { objectName: "view"; width: 200; height: 100
            Column { Repeater { model: 30; Text { text: "row" } } } }
        Flickable { x: 220; width: 100; height: 100; contentHeight: 600
            ScrollBar.vertical: ScrollBar { objectName: "flickBar" } }
        ListView { x: 340; width: 100; height: 100; model: 40; delegate: Text { text: "row" }
            ScrollIndicator.vertical: ScrollIndicator { objectName: "indicator" } }
        KivScrollView { x: 460; width: 100; height: 100
            Column { Repeater { model: 30; Text { text: "row" } } } })");
    ASSERT_TRUE(w.ready);
    const auto [kit, others] = scrollers(w.window->contentItem());
    EXPECT_THAT(others, ::testing::IsEmpty());
    EXPECT_GE(kit, 4);
    EXPECT_TRUE(isKitScroller(w.item(QStringLiteral("flickBar"))));
    EXPECT_TRUE(isKitScroller(w.item(QStringLiteral("indicator"))));
}

TEST(KitStyle, TheKnobIsInsetAndHasNoTrack) {
    test::KitWindow w(R"(
        Flickable { x: 20; y: 20; width: 100; height: 200; contentHeight: 800
            Component.onCompleted: ScrollBar.vertical.policy = ScrollBar.AlwaysOn
            ScrollBar.vertical: ScrollBar { objectName: "bar" } }
        Flickable { x: 200; y: 20; width: 200; height: 100; contentWidth: 800
            ScrollBar.horizontal: ScrollBar { objectName: "hbar"; policy: ScrollBar.AlwaysOn } })");
    ASSERT_TRUE(w.ready);
    w.settle();
    QQuickItem* bar = w.item(QStringLiteral("bar"));
    QQuickItem* knob = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(bar->width(), 15);
    EXPECT_EQ(knob->x(), 3);
    EXPECT_EQ(knob->width(), 9);
    QQuickItem* hknob = w.item(QStringLiteral("hbar"))->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(hknob->y(), 3);
    EXPECT_EQ(hknob->height(), 9);

    EXPECT_TRUE(test::eventually([&] { return knob->opacity() == 1.0; })) << "shown for good with AlwaysOn";
    for (const bool dark : {false, true}) {
        w.tokens().setDark(dark);
        const QImage frame = w.grab();
        const QPointF middle = knob->mapToScene(QPointF(knob->width() / 2, 12));
        const QColor expected = Tokens::withAlpha(w.tokens().secondaryInk(), 0.55);
        EXPECT_TRUE(test::near(frame.pixel(middle.toPoint()), test::blend(expected, w.tokens().deepBackground()), 3));
        // No track: beside the knob and below it the page shows.
        const QPoint besideKnob = bar->mapToScene(QPointF(1, bar->height() - 2)).toPoint();
        EXPECT_TRUE(test::near(frame.pixel(besideKnob), w.tokens().deepBackground().rgb(), 1));
    }
}

// The gallery holds every control of the kit; none of its pages has a scroll
// bar that is not the kit's.
TEST(KitStyle, EveryGalleryPageUsesTheKitsScrollBars) {
    test::KitWindow host("");
    ASSERT_TRUE(host.ready);
    host.engine.rootContext()->setContextProperty(QStringLiteral("galleryGlyphNames"), QStringList{QStringLiteral("tray")});
    QQmlComponent component(&host.engine, QUrl::fromLocalFile(QStringLiteral(QIRO_SOURCE_DIR "/tools/gallery/Gallery.qml")));
    std::unique_ptr<QObject> gallery(component.create());
    ASSERT_NE(gallery, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(gallery.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    int kit = 0;
    for (const QString& page : gallery->property("pages").toStringList()) {
        SCOPED_TRACE(page.toStdString());
        gallery->setProperty("page", page);
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->grabWindow();
        const auto [found, others] = scrollers(window->contentItem());
        EXPECT_THAT(others, ::testing::IsEmpty());
        kit += found;
    }
    EXPECT_GE(kit, 2) << "the scroll view and the long menu";
}

}  // namespace
}  // namespace qiro
