// A button's help tag keeps out of the way of what the button opens, in the
// real window: hovered until its tag shows, then clicked, the button's menu or
// pop-over opens with no tag over or behind it, none can come up while it
// stays open (the pointer resting, or leaving and coming back: the tag is
// asked for, and held back transparent, whenever its delay runs out), and once
// it is closed the tag shows again when the pointer comes back.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Page/Page.h"
#include "QiroCore/Model/Project.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <QRectF>

namespace qiro {
namespace {

struct OpenerCase {
    const char* name;
    // Brings the button on screen.
    std::function<void(AppModel&, Store&)> setUp;
    // The button (objectName), inside `within` when given.
    const char* within;
    const char* button;
    const char* tipText;
    Qt::MouseButton press;
    // Whether what the button opened is open now.
    std::function<bool(QQuickItem* button)> isOpen;
};

// Names the case in failure messages.
void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.name;
}

bool ownerOpen(QQuickItem* button) {
    return button->property("open").toBool();
}

// The sidebar row's menu belongs to the row item around the name button.
bool projectMenuOpen(QQuickItem* button) {
    for (QQuickItem* p = button; p; p = p->parentItem())
        if (auto* menu = p->property("menu").value<QQuickItem*>())
            return menu->property("open").toBool();
    return false;
}

std::string caseName(const ::testing::TestParamInfo<OpenerCase>& info) {
    return info.param.name;
}

class ToolTipOverMenuTest : public test::PagesShell, public ::testing::WithParamInterface<OpenerCase> {
protected:
    QQuickItem* overlay() const {
        // Qt puts the pop-up layer in the window's content item.
        for (QQuickItem* child : window->contentItem()->childItems())
            if (child->inherits("QQuickOverlay"))
                return child;
        return nullptr;
    }

    // Whether a pop-up of the window shows `text` in a tag a person can see.
    bool tipShown(const QString& text) const {
        QQuickItem* top = overlay();
        if (!top)
            return false;
        const std::function<bool(QQuickItem*, qreal)> walk = [&](QQuickItem* it, qreal opacity) {
            opacity *= it->opacity();
            if (!it->isVisible() || opacity < 0.01)
                return false;
            if (it->property("text").toString() == text && it->inherits("QQuickText"))
                return true;
            for (QQuickItem* child : it->childItems())
                if (walk(child, opacity))
                    return true;
            return false;
        };
        for (QQuickItem* popup : top->childItems())
            if (walk(popup, 1.0))
                return true;
        return false;
    }

    void hover(QPoint at) {
        QTest::mouseMove(window, at - QPoint(0, 3));
        QTest::mouseMove(window, at);
    }
    bool waitForTip(const QString& text) {
        return QTest::qWaitFor([&] {
            settle();
            return tipShown(text);
        }, 5000);
    }
    // The button's tags with `text`, shown or not: the style's one shared tag
    // (the engine's) and the kit's own tags (made as the button's children).
    QList<QObject*> tags(QQuickItem* button, const QString& text) const {
        QList<QObject*> found;
        const auto take = [&](const QList<QObject*>& objects) {
            for (QObject* o : objects)
                if (o->inherits("QQuickToolTip") && o->property("text").toString() == text && !found.contains(o))
                    found << o;
        };
        take(button->findChildren<QObject*>());
        if (QQmlEngine* engine = qmlEngine(window->contentItem()))
            take(engine->findChildren<QObject*>());
        return found;
    }
    // The tag is held back while the button's pop-over is open: not shown,
    // and either not asked for at all (a modal pop-over takes the pointer
    // from the button) or, asked for by the pointer on the button, transparent
    // should its delay run out. Waits for that state.
    bool tagHeldBack(QQuickItem* button, const QString& text) {
        return QTest::qWaitFor([&] {
            settle();
            if (tipShown(text))
                return false;
            if (!button->property("hovered").toBool())
                return true;
            const QList<QObject*> all = tags(button, text);
            bool asked = false;
            for (QObject* tag : all) {
                if (tag->property("opacity").toReal() > 0)
                    return false;
                asked = asked || tag->property("parent").value<QQuickItem*>() == button;
            }
            return asked;
        }, 5000);
    }
};

TEST_P(ToolTipOverMenuTest, NoTagOverWhatTheButtonOpens) {
    const OpenerCase& c = GetParam();
    c.setUp(*model, *store);
    settle();
    QQuickItem* scope = c.within ? waitFor(QString::fromLatin1(c.within)) : nullptr;
    if (c.within) {
        ASSERT_NE(scope, nullptr) << c.within;
    }
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        button = scope ? test::findVisibleItem(scope, QString::fromLatin1(c.button)) : item(QString::fromLatin1(c.button));
        return button != nullptr;
    }, 5000)) << c.button;
    waitStill(button);
    const QString text = QString::fromUtf8(c.tipText);
    const QRectF bounds = onScreen(button);
    const QPoint centre = bounds.center().toPoint();

    // Hovered long enough, the tag shows.
    hover(centre);
    ASSERT_TRUE(waitForTip(text)) << "the tag shows on hover first";

    // The click opens the menu and takes the tag away, for as long as it stays open.
    QTest::mouseClick(window, c.press, Qt::NoModifier, centre);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.isOpen(button); }, 5000)) << "the click opens it";
    EXPECT_FALSE(tipShown(text)) << "hidden the moment it opens";
    EXPECT_TRUE(tagHeldBack(button, text)) << "held back while the pointer rests";

    // Away and back onto the button (a part the menu does not cover) while it is open.
    const QPoint aside(int(bounds.left()) + 6, centre.y());
    QTest::mouseMove(window, QPoint(window->width() - 20, window->height() - 20));
    settle();
    hover(aside);
    EXPECT_TRUE(c.isOpen(button));
    EXPECT_TRUE(tagHeldBack(button, text)) << "held back while it is open";

    // Closed, the tag comes back for a pointer that leaves and returns.
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.isOpen(button); }, 5000)) << "Escape closes it";
    QTest::mouseMove(window, QPoint(window->width() - 20, window->height() - 20));
    settle();
    hover(aside);
    EXPECT_TRUE(waitForTip(text)) << "the tag shows again once it is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Openers, ToolTipOverMenuTest,
    ::testing::Values(
        OpenerCase{"SidebarProjectRowMenu",
                   // A name the sidebar cuts short: only such a name has a tag.
                   [](AppModel&, Store& store) {
                       store.addProject(QStringLiteral("Garden, orchard and the long hedge by the road"),
                                        ProjectColor::sage);
                   },
                   "projectRow_Garden, orchard and the long hedge by the road", "projectNameButton",
                   "Garden, orchard and the long hedge by the road", Qt::RightButton, projectMenuOpen},
        OpenerCase{"UpcomingDateButton",
                   [](AppModel& model, Store&) { model.page()->showPage(QStringLiteral("upcoming")); }, nullptr,
                   "goToDate", "Go to any future date", Qt::LeftButton, ownerOpen},
        OpenerCase{"DayPlanTitleMenu",
                   [](AppModel& model, Store&) {
                       model.page()->showPage(QStringLiteral("today"));
                       model.page()->setPageLayout(ProjectLayout::calendar);
                   },
                   nullptr, "toPlaceTitle", "Show due or undated tasks", Qt::LeftButton, ownerOpen}),
    caseName);

}  // namespace
}  // namespace qiro
