// A task whose title is a megabyte (as an import keeps it) on every other
// surface that draws titles, in the real shell: Today's To place list and
// its day grid, a project's board and roadmap, the search results, the Talk
// sheet's chips and rows, and the reminder's notification. Each draws a
// bounded part of the title: the main thread never holds the window and
// memory stays within a small multiple of the title's size. (The tray draws
// no titles; rows and the pane are LongTitleShellTest's.)

#include "WindowPulse.h"

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace qiro::test {
namespace {

constexpr int kSurfacePatience = 20000;
// The most of a title a surface may hand on (its shown part and an ellipsis).
constexpr qsizetype kShownMost = 2'100;

QString titleOfAMegabyte(const QString& start) {
    QString title = start + u' ';
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    while (title.size() < (1 << 20))
        title += words;
    title.truncate(1 << 20);
    return title;
}

class LongTitleSurfaces : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1400, 900), kSurfacePatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        store = shell->store();
        store->setDefaultReminder(false, 0);
        project = store->addProject(QStringLiteral("Brief"), ProjectColor::sage).id;
    }
    QQuickItem* shown(const QString& name) {
        QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
        return findVisibleItem(root, name);
    }
    QQuickItem* waitFor(const QString& name) {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kSurfacePatience);
        return item;
    }
    // Due today, untimed (To place), or at 10:00 for an hour (the day grid),
    // with a reminder at its time.
    QUuid addTask(const QString& title, bool placed) {
        const Instant day = store->calendar().startOfDay(store->now());
        const Due due = placed ? Due(day.adding(10 * 3600), true, {}, false) : Due(day, false, {}, false);
        const TaskItem task = store->addTask(title, project, due, Priority::p2, {});
        if (placed) {
            EXPECT_TRUE(store->setDuration(task.id(), 60));
            store->addReminder(Reminder::Kind::relative(0), task.id(), false);
        }
        return task.id();
    }
    // Lets the window draw a few frames of what it shows now.
    void settle() { QTest::qWait(250); }

    // Every surface, once; `check` reads what each shows.
    void visitEverySurface(const QString& searched, const QUuid& listed, const std::function<void(const char*)>& check) {
        AppModel& model = *shell->model();
        model.page()->setDestination(Destination::fixed(Destination::Kind::today));
        ASSERT_NE(waitFor(QStringLiteral("toPlaceRows")), nullptr);
        ASSERT_NE(waitFor(QStringLiteral("dayGrid")), nullptr);
        settle();
        check("today");
        model.page()->setDestination(Destination::project(project));
        model.page()->setPageLayout(ProjectLayout::board);
        ASSERT_NE(waitFor(QStringLiteral("boardCard_") + idText(listed)), nullptr);
        settle();
        check("board");
        model.page()->setPageLayout(ProjectLayout::roadmap);
        ASSERT_NE(waitFor(QStringLiteral("timelineGrid")), nullptr);
        settle();
        check("roadmap");
        model.page()->setPageLayout(ProjectLayout::list);
        model.search()->setQuery(searched);
        model.page()->setDestination(Destination::fixed(Destination::Kind::search));
        ASSERT_NE(waitFor(QStringLiteral("searchPage")), nullptr);
        settle();
        check("search");
        model.talk()->modifyArchive([&](TalkArchive& archive) {
            TalkMessage listedReply = TalkMessage::reply(QStringLiteral("Here it is."));
            listedReply.tasks = {listed};
            listedReply.chips = {listed};
            listedReply.resultKind = QStringLiteral("query");
            archive.messages.append(listedReply);
        });
        model.capture()->openPalette();
        ASSERT_NE(waitFor(QStringLiteral("talk-chip-") + idText(listed)), nullptr);
        settle();
        check("talk");
        model.capture()->closePalette();
        settle();
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    Store* store = nullptr;
    QUuid project;
};

TEST_F(LongTitleSurfaces, EverySurfaceDrawsABoundedPartOfAMegabyteTitle) {
    // Each surface made once with short titles: what follows measures the
    // titles, not a first making of the views.
    const QUuid warm = addTask(QStringLiteral("Read the short brief"), false);
    addTask(QStringLiteral("Plan the short brief"), true);
    visitEverySurface(QStringLiteral("short brief"), warm, [](const char*) {});
    if (HasFatalFailure())
        return;

    const QString toPlace = titleOfAMegabyte(QStringLiteral("Read the long brief"));
    const QString placed = titleOfAMegabyte(QStringLiteral("Plan the long brief"));
    PeakMemory memory;
    WindowPulse pulse(*window, *shell->engine());
    const QUuid listed = addTask(toPlace, false);
    addTask(placed, true);
    // What each surface held, for the message of a failure.
    QStringList holds;
    visitEverySurface(QStringLiteral("long brief"), listed, [&](const char* surface) {
        holds << QStringLiteral("%1 %2 ms").arg(QLatin1String(surface)).arg(pulse.longestHoldMs(), 0, 'f', 1);
    });
    if (HasFatalFailure())
        return;
    // The reminders at 10:00: the long title's shows its beginning.
    fakes.clock->advanceTo(store->calendar().startOfDay(store->now()).adding(10 * 3600));
    ASSERT_THAT(fakes.notifications->posted, ::testing::SizeIs(2));
    const Notification& reminder = fakes.notifications->posted.back().title.startsWith(QLatin1String("Plan the long"))
                                       ? fakes.notifications->posted.back()
                                       : fakes.notifications->posted.front();
    EXPECT_LE(reminder.title.size(), kShownMost);
    EXPECT_TRUE(placed.startsWith(reminder.title.chopped(1))) << "not the title's beginning";

    EXPECT_GT(pulse.frames(), 5);
    EXPECT_LT(pulse.longestHoldMs(), kFrozenWindowMs) << "held for " << pulse.longestFrameGapMs() << " ms between frames, "
                                            << pulse.longestTurnMs() << " ms between turns; the longest hold by "
                                            << "each surface: " << holds.join(QStringLiteral(", ")).toStdString();
    EXPECT_LT(memory.peakGrowthMiB(), 48.0) << "two titles of 1 MiB (2 MiB each as text) cost "
                                             << memory.peakGrowthMiB() << " MiB";

    // Pictures for a person, once the measuring is done (taking them holds the window).
    if (qEnvironmentVariableIsSet("QIRO_SHOTS_DIR"))
        visitEverySurface(QStringLiteral("long brief"), listed, [&](const char* surface) {
            shoot(*shell, QStringLiteral("long-title-") + QLatin1String(surface));
        });
}

}  // namespace
}  // namespace qiro::test
