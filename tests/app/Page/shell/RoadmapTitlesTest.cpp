// A project's roadmap in the main window as main() builds it: a bar's title
// too long for the room it has ends, cut with "…", where the track ends (the
// scroll bar's edge), whether it runs inside its bar or beside it; one that
// fits is drawn whole. The pointer resting on a cut title shows it whole in
// a tag, and assistive technology reads it whole.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"
#include "Qiro/Roadmap/TimelinePicture.h"
#include "QiroCore/Foundation/CivilCalendar.h"

#include <QFontMetricsF>

namespace qiro {
namespace {

class RoadmapTitlesTest : public test::PagesShell {
protected:
    QUuid dated(const QUuid& project, const QString& title, int start, int end) {
        const CivilCalendar& cal = store->calendar();
        const Instant today = cal.startOfDay(store->now());
        const QUuid id = store->addTask(title, project, std::nullopt, Priority::p4, {}).id();
        store->update(id, [&](TaskItem& t) {
            t.setStartDate(cal.addingDays(today, start));
            t.setDue(Due(cal.addingDays(today, end), false, QString(), false));
        });
        return id;
    }
};

TEST_F(RoadmapTitlesTest, LongTitlesAreCutAtTheTracksEndAndShownWholeOnHover) {
    const QUuid launch = store->addProject(QStringLiteral("Launch"), ProjectColor::blue).id;
    // Wider than the window leaves beside or inside its bar.
    const QString longTitle = QStringLiteral("Write the migration guide for every customer still on the old plan, with "
                                             "the steps for their admins, the dates each step is due and whom to call");
    struct Case {
        const char* name;
        QString title;
        int start, end;
        bool cut;
    };
    const Case cases[] = {
        {"short bar, long title beside it", longTitle + QStringLiteral(" (beside)"), 2, 4, true},
        {"bar past the edge, long title inside it", longTitle + QStringLiteral(" (inside)"), 0, 400, true},
        {"short title", QStringLiteral("Book the venue"), 6, 9, false},
    };
    QHash<QUuid, Case> byID;
    for (const Case& c : cases)
        byID.insert(dated(launch, c.title, c.start, c.end), c);
    model->page()->setPageLayout(ProjectLayout::roadmap, Destination::project(launch));
    go(QStringLiteral("projectRow_Launch"));
    auto* grid = qobject_cast<SimpleTimelineGrid*>(waitFor(QStringLiteral("timelineGrid")));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return grid->bars().size() == 3; }, 5000));
    waitStill(grid);
    settle();

    // The track ends where the vertical scroll bar runs, 15 from the right.
    const QRectF visible(grid->scrollPosition(), grid->size());
    const double trackEnd = visible.right() - 15;
    const TimelinePicture picture = grid->gather(visible);
    const QFontMetricsF metrics(TimelinePicture::font(14));
    ASSERT_EQ(picture.bars.size(), 3);
    for (const TimelinePicture::Bar& bar : picture.bars) {
        const TimelineBar* laid = nullptr;
        for (const TimelineBar& b : grid->bars())
            if (b.rect == bar.rect)
                laid = &b;
        ASSERT_NE(laid, nullptr);
        const Case c = byID.value(laid->task.id());
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(bar.label.isNull());
        EXPECT_LE(bar.label.right(), trackEnd + 0.5) << "the title runs past the track's end";
        EXPECT_LE(metrics.horizontalAdvance(bar.title), bar.label.width() + 0.5) << "drawn wider than its room";
        if (c.cut) {
            EXPECT_TRUE(bar.title.endsWith(QChar(0x2026))) << "cut without an ellipsis: " << bar.title.toStdString();
            EXPECT_GT(bar.title.size(), 10) << "hardly any of it shows";
        } else {
            EXPECT_EQ(bar.title, c.title);
        }
        // Assistive technology reads it whole.
        bool read = false;
        for (const SimpleTimelineGrid::BarAccessible& a : grid->barAccessibles())
            read = read || a.name.startsWith(c.title + QStringLiteral(", "));
        EXPECT_TRUE(read) << "no bar read by its whole title";
    }
    shoot(*shell, QStringLiteral("roadmap-long-titles"));

    // The pointer on a cut title shows it whole in a tag; on one drawn whole, none.
    QQuickItem* tip = waitFor(QStringLiteral("roadmapTitleTip"));
    const auto pointAt = [&](const TimelineBar& bar) {
        const QPoint at = grid->mapToScene(bar.label.center() - grid->scrollPosition()).toPoint();
        // From a little above, as a pointer comes: the move in is what hovers.
        QTest::mouseMove(window, at - QPoint(0, 30));
        QTest::mouseMove(window, at);
        settle();
    };
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "on a cut title" : "on a whole title");
        // A copy: every repaint lays the bars out anew.
        const QList<TimelineBar> bars = grid->bars();
        for (const TimelineBar& bar : bars) {
            const Case c = byID.value(bar.task.id());
            if (c.cut != cut)
                continue;
            pointAt(bar);
            if (cut) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return grid->cutTitle() == c.title; }, 5000))
                    << "the pointer's bar not taken as cut: " << grid->cutTitle().toStdString();
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    QQuickItem* t = item(QStringLiteral("roadmapTitleTip"));
                    QObject* tag = t ? t->property("tag").value<QObject*>() : nullptr;
                    return tag && tag->property("opened").toBool();
                }, 5000)) << "no tag shows the whole title";
                tip = item(QStringLiteral("roadmapTitleTip"));
                ASSERT_NE(tip, nullptr);
                EXPECT_EQ(tip->property("text").toString(), c.title);
                shoot(*shell, QStringLiteral("roadmap-long-title-tag"));
            } else {
                EXPECT_EQ(grid->cutTitle(), QString());
                EXPECT_EQ(item(QStringLiteral("roadmapTitleTip")), nullptr) << "a tag over a title drawn whole";
            }
        }
    }
}

}  // namespace
}  // namespace qiro
