// Every list page filled as an owner would have it, and Inbox with 10,000
// tasks: each page comes up with its rows (checked), and with QIRO_SHOTS_DIR
// set each is saved light and dark for a look.

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/Page/Page.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using test::PageWindow;

TEST(ListPageShots, EveryPageFilled) {
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    const CivilCalendar& cal = store.calendar();
    const auto day = [&](int offset) { return cal.addingDays(cal.startOfDay(store.now()), offset); };

    const QUuid home = rig.addProject("Home renovation");
    const QUuid kitchen = store.addSection(home, "Kitchen")->id;
    const QUuid garden = store.addSection(home, "Garden")->id;
    store.addSection(home, "Paperwork");
    const auto add = [&](const QString& title, std::optional<QUuid> section, int due, Priority p,
                         std::optional<QUuid> parent = std::nullopt) {
        const QUuid id = rig.addTask(title, parent, parent ? std::nullopt : std::optional(home));
        store.update(id, [&](TaskItem& t) {
            if (section)
                t.setSectionID(section);
            if (due >= 0)
                t.setDue(Due(day(due), false, QString(), false));
            t.setPriority(p);
            t.setLabels(due % 2 ? QStringList{"errands"} : QStringList{"phone"});
        });
        return id;
    };
    add("Get three quotes for the roof", std::nullopt, 2, Priority::p1);
    const QUuid tiles = add("Choose the kitchen tiles", kitchen, 1, Priority::p2);
    add("Order samples from the showroom", std::nullopt, 3, Priority::p4, tiles);
    add("Measure the splashback", std::nullopt, -1, Priority::p4, tiles);
    add("Book the electrician", kitchen, 5, Priority::p3);
    add("Plant the spring bulbs before the frost comes, and a very long title to see elision", garden, 1, Priority::p4);
    add("Fix the fence", garden, 9, Priority::p2);
    const QUuid done = rig.addTask("Renew the passport");
    store.complete(done);
    store.complete(rig.addTask("Call the insurance"));

    PageWindow page;
    model.page()->setDestination(Destination::project(home));
    page.open(model, 1000, 760);
    EXPECT_EQ(page.findAll("listSectionHeader").size(), 3);
    EXPECT_EQ(page.findAll("taskRow").size(), 7);
    page.shootBoth("project");

    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    page.settle();
    EXPECT_GE(page.findAll("daySectionHeader").size(), 5);
    page.shootBoth("upcoming");

    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    page.settle();
    page.shootBoth("inbox-empty");
    EXPECT_TRUE(page.find("pageEmptyResult")->isVisible());

    model.page()->setDestination(Destination::project(home));
    model.page()->setPageGrouping(PageViewOptions::Grouping::priority);
    page.settle();
    EXPECT_EQ(page.findAll("groupSectionHeader").size(), 4);
    page.shootBoth("grouped");

    model.page()->setDestination(Destination::fixed(Destination::Kind::labels));
    page.settle();
    EXPECT_EQ(page.findAll("labelRow").size(), 2);
    page.shootBoth("labels-filled");

    model.page()->setDestination(Destination::fixed(Destination::Kind::completed));
    page.settle();
    EXPECT_EQ(page.findAll("completionRow").size(), 2);
    page.shootBoth("completed-filled");

    // A narrow window: the header's controls drop under the title.
    model.page()->setDestination(Destination::project(home));
    model.page()->setPageGrouping(PageViewOptions::Grouping::none);
    model.page()->togglePagePriority(Priority::p1);
    page.open(model, 420, 500);
    page.shootBoth("project-narrow-filtered");
}

TEST(ListPageShots, TenThousandTasks) {
    // The count groups its digits by the locale.
    struct DefaultLocale {
        QLocale before;
        DefaultLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        ~DefaultLocale() { QLocale::setDefault(before); }
    } locale;
    Snapshot document;
    document.projects.append(Project(Project::inboxID(), "Inbox", ProjectColor::slate, 0, true, false));
    for (int i = 0; i < 10'000; ++i) {
        std::optional<QUuid> parent;
        if (i % 10 >= 7)
            parent = document.tasks.at(i - 1 - (i % 10 - 7)).id();
        document.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(),
                                       *priorityFromRaw(1 + i % 4), Project::inboxID(), parent, {}, std::nullopt,
                                       Instant{790'000'000}, i, i));
    }
    ModelRig rig{test::listPageOptions(document)};
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    PageWindow page;
    page.open(*rig.model, 1000, 760);
    QQuickItem* list = page.find("pageList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 10'001) << "every task and the add line";
    EXPECT_LT(page.findAll("taskRow").size(), 60) << "only what is on screen is built";
    EXPECT_EQ(page.find("pageHeaderSummary")->property("text").toString(), QStringLiteral("10,000 tasks"));
    page.shootBoth("inbox-10000");
    list->setProperty("contentY", 150'000);
    page.settle();
    page.shootBoth("inbox-10000-scrolled");
}

}  // namespace
}  // namespace qiro
