// Every kind of page in the real window puts its title at one height: a
// list, the day plan, a board, a roadmap, Upcoming, Labels, Completed and
// Search, on a first visit and shown again from the kept pages (which then
// look as they did the first time), with no other page's title showing
// through. A board's first column stands under the title, however many
// columns it has, and columns that fit leave nothing to scroll sideways.
// On a page too narrow for its title line, the date and count are cut with
// "…" inside the page rather than run past its edge. With QIRO_SHOTS_DIR
// set, each page is saved light and dark, crowded and empty.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Foundation/CivilCalendar.h"

#include <QHash>
#include <QImage>

#include <cmath>
#include <functional>

namespace qiro {
namespace {

class PageTitlesTest : public test::PagesShell {
protected:
    // The visible page titles (a page's own header or a view header).
    QList<QQuickItem*> shownTitles() const {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("pageHeaderTitle") ||
                it->objectName() == QStringLiteral("viewHeaderTitle"))
                found << it;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return found;
    }

    struct Page {
        const char* name;
        std::function<void()> open;
        const char* shows;  // an item only that page shows
        const char* title;  // its title as shown
        bool still = true;  // drawn alike each time (no blinking caret)
    };

    // Opens each page in turn, twice over; the title's top is the same on
    // each, counted from the page area's.
    void expectTitlesAlike(const QList<Page>& pages, const QString& shotPrefix) {
        std::optional<double> first;
        const char* firstName = nullptr;
        QHash<QString, QImage> firstLooks;
        for (const bool again : {false, true}) {
            for (const Page& p : pages) {
                SCOPED_TRACE(p.name);
                SCOPED_TRACE(again ? "shown again" : "first visit");
                p.open();
                ASSERT_NE(waitFor(QString::fromLatin1(p.shows)), nullptr);
                QList<QQuickItem*> titles;
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    titles = shownTitles();
                    return titles.size() == 1 && titles.first()->property("text").toString() ==
                                                     QString::fromUtf8(p.title);
                }, 5000)) << titles.size() << " titles shown";
                waitStill(titles.first());
                const double at = onScreen(titles.first()).top() - onScreen(waitFor(QStringLiteral("pageSlot"))).top();
                if (!first) {
                    first = at;
                    firstName = p.name;
                }
                EXPECT_NEAR(at, *first, 0.5) << "the title sits lower or higher than on " << firstName;
                // Once rows made over several frames are all in.
                QImage look = window->grabWindow();
                (void)QTest::qWaitFor([&] {
                    settle();
                    const QImage now = window->grabWindow();
                    const bool still = now == look;
                    look = now;
                    return still;
                }, 5000);
                if (!again) {
                    firstLooks.insert(QString::fromLatin1(p.name), look);
                    shoot(*shell, shotPrefix + u'-' + QString::fromLatin1(p.name));
                } else if (p.still) {
                    EXPECT_TRUE(look == firstLooks.value(QString::fromLatin1(p.name)))
                        << "shown again, the page looks other than on its first visit";
                }
            }
        }
    }

    QList<Page> everyKind(const QUuid& project) {
        const auto to = [this](Destination d) { return [this, d] { model->page()->setDestination(d); }; };
        const auto projectAs = [this, project](ProjectLayout layout) {
            return [this, project, layout] {
                model->page()->setPageLayout(layout, Destination::project(project));
                model->page()->setDestination(Destination::project(project));
            };
        };
        using K = Destination::Kind;
        return {
            {"inbox", to(Destination::fixed(K::inbox)), "listPage", "Inbox"},
            {"today-plan", to(Destination::fixed(K::today)), "dayPage", "Today"},
            {"upcoming", to(Destination::fixed(K::upcoming)), "listPage", "Upcoming"},
            {"project-list", projectAs(ProjectLayout::list), "listPage", "Home renovation"},
            {"project-board", projectAs(ProjectLayout::board), "pageBoardWorkspace", "Home renovation"},
            {"project-roadmap", projectAs(ProjectLayout::roadmap), "roadmapWorkspace", "Home renovation"},
            {"project-plan", projectAs(ProjectLayout::calendar), "dayPage", "Home renovation"},
            {"labels", to(Destination::fixed(K::labels)), "labelsPage", "Labels"},
            {"completed", to(Destination::fixed(K::completed)), "completedPage", "Completed"},
            {"search", to(Destination::fixed(K::search)), "searchPage", "Search", false},
        };
    }

    void keepPages() {
        QQuickItem* content = waitFor(QStringLiteral("pageContent"));
        ASSERT_NE(content, nullptr);
        content->setProperty("keepHiddenMs", 3'600'000);
    }
};

TEST_F(PageTitlesTest, EveryPageTitleSitsAtOneHeightEmpty) {
    keepPages();
    const QUuid home = store->addProject(QStringLiteral("Home renovation"), ProjectColor::sage).id;
    expectTitlesAlike(everyKind(home), QStringLiteral("empty"));
}

TEST_F(PageTitlesTest, EveryPageTitleSitsAtOneHeightCrowded) {
    keepPages();
    const QUuid home = store->addProject(QStringLiteral("Home renovation"), ProjectColor::sage).id;
    const QStringList labels{"errands", "phone", "waiting-on-someone", "weekend", "garden", "paperwork"};
    for (const QString& section : {QStringLiteral("Kitchen"), QStringLiteral("Garden"), QStringLiteral("Paperwork")})
        store->addSection(home, section);
    const CivilCalendar& cal = store->calendar();
    const Instant today = cal.startOfDay(store->now());
    for (int i = 0; i < 300; ++i) {
        const QString title = i % 7 == 0
            ? QStringLiteral("Task %1 with a very long title that will not fit on one line however wide the "
                             "window is made, to see how it is cut")
                  .arg(i)
            : QStringLiteral("Task %1").arg(i);
        const bool inProject = i % 3 == 0;
        const TaskItem t = store->addTask(title, inProject ? home : store->inbox().id, std::nullopt,
                                          *priorityFromRaw(1 + i % 4), labels.mid(i % 4, 1 + i % 3));
        if (i % 2 == 0) {
            store->update(t.id(), [&](TaskItem& task) {
                task.setDue(Due(cal.addingDays(today, i % 20 - 3), false, QString(), false));
            });
        }
        if (i % 11 == 0)
            store->complete(t.id());
    }
    expectTitlesAlike(everyKind(home), QStringLiteral("crowded"));
}

TEST_F(PageTitlesTest, ABoardsFirstColumnStandsUnderTheTitle) {
    keepPages();
    for (const int sections : {3, 9}) {
        SCOPED_TRACE(sections);
        const QString name = QStringLiteral("Board %1").arg(sections);
        const QUuid project = store->addProject(name, ProjectColor::sage).id;
        for (int i = 1; i <= sections; ++i)
            store->addSection(project, QStringLiteral("Section %1").arg(i));
        addTasks(4, QStringLiteral("Card"), project);
        model->page()->setPageLayout(ProjectLayout::board, Destination::project(project));
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "shown again" : "first visit");
            go(QStringLiteral("projectRow_") + name);
            QQuickItem* title = waitFor(QStringLiteral("pageHeaderTitle"));
            ASSERT_NE(title, nullptr);
            QQuickItem* strip = waitFor(QStringLiteral("boardStrip"));
            ASSERT_NE(strip, nullptr);
            // The leftmost column shown.
            QQuickItem* first = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                first = nullptr;
                for (QQuickItem* c : strip->property("contentItem").value<QQuickItem*>()->childItems())
                    if (c->isVisible() && c->objectName().startsWith(QStringLiteral("boardColumn_")) &&
                        (!first || onScreen(c).left() < onScreen(first).left()))
                        first = c;
                return first != nullptr;
            }, 5000));
            waitStill(first);
            EXPECT_NEAR(onScreen(first).left(), onScreen(title).left(), 0.5)
                << "the board starts scrolled, its first column off the title's edge";
            // Columns that share the width leave nothing to scroll sideways.
            if (sections == 3) {
                EXPECT_LE(strip->property("contentWidth").toDouble() + strip->property("leftMargin").toDouble() +
                              strip->property("rightMargin").toDouble(),
                          strip->width() + 0.5)
                    << "the board scrolls sideways though its columns fit";
            }
            // A card's border shows down its right side too, not only its left.
            QQuickItem* card = nullptr;
            const std::function<void(QQuickItem*)> findCard = [&](QQuickItem* it) {
                if (card || !it->isVisible())
                    return;
                if (it->objectName().startsWith(QStringLiteral("boardCard_")))
                    card = it;
                for (QQuickItem* child : it->childItems())
                    findCard(child);
            };
            findCard(first);
            ASSERT_NE(card, nullptr);
            const QRectF box = onScreen(card);
            const QImage shot = window->grabWindow();
            const int y = int(box.center().y());
            const QColor fill = shot.pixelColor(int(box.center().x()), y);
            EXPECT_NE(shot.pixelColor(int(std::ceil(box.left())), y), fill) << "no border at the card's left";
            EXPECT_NE(shot.pixelColor(int(std::ceil(box.right())) - 1, y), fill) << "no border at the card's right";
            if (!again)
                shoot(*shell, QStringLiteral("board-%1-sections").arg(sections));
            go(QStringLiteral("sidebarInbox"));
            ASSERT_NE(waitFor(QStringLiteral("listPage")), nullptr);
        }
    }
}

TEST_F(PageTitlesTest, ANarrowPagesTitleLineIsCutInsideThePage) {
    keepPages();
    for (const char* title : {"Call the bank today", "Post the letter today", "Water the plants today"})
        ASSERT_TRUE(store->quickAdd(QString::fromLatin1(title)));
    model->page()->setPlanHidden(false);
    window->resize(window->minimumSize());
    go(QStringLiteral("sidebarToday"));
    ASSERT_NE(waitFor(QStringLiteral("toPlaceList")), nullptr);
    QQuickItem* header = waitFor(QStringLiteral("pageHeader"));
    ASSERT_NE(header, nullptr);
    waitStill(header);
    settle();
    const QRectF edge = onScreen(header);
    bool cut = false;
    for (const char* name : {"pageHeaderTitle", "pageHeaderDate", "pageHeaderSummary"}) {
        QQuickItem* text = test::findVisibleItem(header, QString::fromLatin1(name));
        ASSERT_NE(text, nullptr) << name;
        // One left no room at all draws nothing.
        if (text->width() > 0)
            EXPECT_LE(onScreen(text).right(), edge.right() + 0.5) << name << " runs past the page's edge";
        cut = cut || text->property("truncated").toBool();
    }
    EXPECT_TRUE(cut) << "the window is no longer too narrow for Today's title line";
    shoot(*shell, QStringLiteral("today-narrowest"));
}

}  // namespace
}  // namespace qiro
