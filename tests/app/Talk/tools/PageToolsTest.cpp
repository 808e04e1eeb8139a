// The label, saved-filter, page, view, settings and activity actions of the
// entity tools, and the view filter tool, against the model's page state.

#include "TalkToolsRig.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Search/Search.h"

#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkViewTools.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Assistant/TalkArchive.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

TEST_F(TalkToolsTest, LabelRenameFollowsThePageAndDeleteLeavesIt) {
    store().createLabel(QStringLiteral("DeepWork"));
    rig.model->page()->setDestination(Destination::labelPage(QStringLiteral("DeepWork")));

    EXPECT_EQ(runEntity(named(Action::labelRename, QStringLiteral("@deepwork"), QStringLiteral("focus time"))),
              QString());
    EXPECT_TRUE(store().labels().contains(QStringLiteral("focus_time")));
    EXPECT_EQ(rig.model->page()->destination(), Destination::labelPage(QStringLiteral("focus_time")));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.last().title, QStringLiteral("focus time"));

    EXPECT_EQ(runEntity(named(Action::labelDelete, QStringLiteral("nothing"))),
              QStringLiteral("Which existing label do you mean?"));
    EXPECT_EQ(runEntity(named(Action::labelDelete, QStringLiteral("FOCUS_TIME"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::labels));
    EXPECT_EQ(rows.last().title, QStringLiteral("focus_time"));
    EXPECT_EQ(runEntity(op(Action::labelCreate)), QStringLiteral("What should the label be called?"));
}

TEST_F(TalkToolsTest, SavedFiltersEditOnlyTheOwnersOneByName) {
    store().createLabel(QStringLiteral("Home"));
    EXPECT_EQ(runEntity(named(Action::filterRename, QStringLiteral("Kiv"), QStringLiteral("Mine"))),
              QStringLiteral("Choose an editable saved filter."));

    TalkOperation create = op(Action::filterCreate, QStringLiteral("Urgent"));
    create.number = 1;
    create.due = QStringLiteral(" This Week. ");
    EXPECT_EQ(runEntity(create), QString());
    ASSERT_EQ(rig.model->page()->savedFilters().size(), 1);
    SavedFilter filter = rig.model->page()->savedFilters().first();
    EXPECT_EQ(filter.options.date, PageViewOptions::DateFilter::week);
    EXPECT_EQ(rows.last().detail, QStringLiteral("Created"));

    TalkOperation clear = named(Action::filterEdit, QStringLiteral("urgent"), QStringLiteral("Clear"));
    clear.values = {QStringLiteral("@home")};
    EXPECT_EQ(runEntity(clear), QString());
    filter = rig.model->page()->savedFilters().first();
    EXPECT_EQ(filter.options.labels, std::set<QString>{QStringLiteral("Home")});
    EXPECT_EQ(filter.options.priorities.size(), 1u);  // "Clear" is not "clear": the rest stays

    clear.value = QStringLiteral("clear");
    clear.values = {};
    clear.due = QStringLiteral("overdue");
    EXPECT_EQ(runEntity(clear), QString());
    filter = rig.model->page()->savedFilters().first();
    PageViewOptions expected;
    expected.date = PageViewOptions::DateFilter::overdue;
    EXPECT_EQ(filter.options, expected);

    EXPECT_EQ(runEntity(named(Action::filterFavorite, QStringLiteral("Urgent"), QStringLiteral("on"))), QString());
    EXPECT_TRUE(rig.model->page()->savedFilters().first().isFavorite);
    EXPECT_EQ(runEntity(named(Action::filterFavorite, QStringLiteral("Urgent"), QStringLiteral("on"))), QString());
    EXPECT_TRUE(rig.model->page()->savedFilters().first().isFavorite);
    EXPECT_EQ(runEntity(named(Action::filterDelete, QStringLiteral("Urgent"))), QString());
    EXPECT_TRUE(rig.model->page()->savedFilters().isEmpty());
    EXPECT_EQ(rows.last().title, QStringLiteral("Urgent"));
}

TEST_F(TalkToolsTest, PagesOpenByNameAndTasksOpenInThePane) {
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    store().createLabel(QStringLiteral("Calls"));
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("Inbox"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("kiv"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::savedFilter(SavedFilter::kivWork().id));
    EXPECT_EQ(runEntity(named(Action::open_page, QStringLiteral("Search"), QStringLiteral("milk"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::search));
    EXPECT_EQ(rig.model->search()->query(), QStringLiteral("milk"));
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("Start"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::start));
    // Off a project's page, the brief opens the Inbox's, on its page.
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("brief"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(rig.model->briefs()->briefOpen(), Project::inboxID());
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("garden"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), Destination::project(project));

    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("settings"))), QString());
    EXPECT_EQ(rig.model->sidePane()->slashPane(), SlashPane::settings);
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("about me"))), QString());
    EXPECT_EQ(rig.model->requests()->settingsSection(), SettingsSection::aboutMe);
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("brief"))), QString());
    EXPECT_EQ(rig.model->briefs()->briefOpen(), project);

    const QUuid task = rig.addTask(QStringLiteral("Prune roses"));
    EXPECT_EQ(runEntity(named(Action::viewOpen, QStringLiteral("Prune roses"))), QString());
    EXPECT_EQ(rig.model->sidePane()->openTask(), task);
    EXPECT_EQ(touched, QList<QUuid>{task});
    const Destination here = rig.model->page()->destination();
    // A label in other letters is not a label page here, and no task matches.
    EXPECT_NE(runEntity(named(Action::viewOpen, QStringLiteral("calls"))), QString());
    EXPECT_EQ(rig.model->page()->destination(), here);
}

TEST_F(TalkToolsTest, ViewOptionsAndLayoutsFollowThePage) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(runEntity(op(Action::viewSort, QStringLiteral("Date added"))), QString());
    EXPECT_EQ(rig.model->page()->storedViewOptions().sort, PageViewOptions::Sort::added);
    EXPECT_EQ(runEntity(op(Action::viewSort, QStringLiteral("size"))),
              QStringLiteral("Choose manual, date, priority, name or added."));
    EXPECT_EQ(runEntity(op(Action::viewGroup, QStringLiteral("Who"))),
              QStringLiteral("Choose a grouping: none, date, priority, project, label or who."));
    EXPECT_EQ(runEntity(op(Action::viewGroup, QStringLiteral("Priority"))), QString());
    EXPECT_EQ(rig.model->page()->storedViewOptions().grouping, PageViewOptions::Grouping::priority);
    EXPECT_EQ(runEntity(op(Action::viewCompleted, QStringLiteral("yes"))), QString());
    EXPECT_TRUE(rig.model->page()->storedViewOptions().completed);

    EXPECT_EQ(runEntity(op(Action::viewLayout, QStringLiteral("roadmap"))),
              QStringLiteral("Choose list, board, calendar for this page."));
    EXPECT_EQ(runEntity(op(Action::viewLayout, QStringLiteral("Board"))), QString());
    EXPECT_EQ(rig.model->page()->pageLayout(), ProjectLayout::board);
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::labels));
    EXPECT_EQ(runEntity(op(Action::viewLayout, QStringLiteral("list"))),
              QStringLiteral("Open Inbox, Today, Upcoming, a project, label or filter before changing its layout."));
    EXPECT_EQ(runEntity(named(Action::viewLayout, QStringLiteral("nowhere"), QStringLiteral("list"))),
              QStringLiteral("Which project, label or filter should change layout?"));
}

TEST_F(TalkToolsTest, ViewFilterSetsOneFilterAfterCheckingEveryWord) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    TalkOperation priorities = named(Action::viewFilter, QStringLiteral("priority"));
    priorities.values = {QStringLiteral("p1"), QStringLiteral("P2")};
    EXPECT_EQ(failureOf([&] { TalkViewTools::runViewTool(*rig.model->page(), store(), priorities); }), QString());
    EXPECT_EQ(rig.model->page()->storedViewOptions().priorities, (std::set<Priority>{Priority::p1, Priority::p2}));

    priorities.values = {QStringLiteral("p3"), QStringLiteral("p9")};
    EXPECT_EQ(failureOf([&] { TalkViewTools::runViewTool(*rig.model->page(), store(), priorities); }),
              QStringLiteral("Choose P1–P4."));
    EXPECT_EQ(rig.model->page()->storedViewOptions().priorities, (std::set<Priority>{Priority::p1, Priority::p2}));

    EXPECT_EQ(runEntity(named(Action::viewFilter, QStringLiteral("mark"), QStringLiteral("Needs you"))), QString());
    EXPECT_EQ(rig.model->page()->storedViewOptions().mark, PageViewOptions::Mark::needsYou);
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(runEntity(named(Action::viewFilter, QStringLiteral("date"), QStringLiteral("week"))), QString());
    EXPECT_EQ(rig.model->page()->storedViewOptions().date, PageViewOptions::DateFilter::week);
    EXPECT_EQ(runEntity(named(Action::viewFilter, QStringLiteral("colour"), QStringLiteral("red"))),
              QStringLiteral("Which view filter: date, priorities, projects, labels, who or mark?"));
}

TEST_F(TalkToolsTest, SettingsRefuseWhatTheyCannotUse) {
    const QList<std::pair<TalkOperation, QString>> refused{
        {op(Action::settingsTimeZone, QStringLiteral("Mars/Olympus")), QStringLiteral("Which IANA time zone should I use?")},
        {op(Action::settingsAppearance, QStringLiteral(" Dark")), QStringLiteral("Choose System, Light or Dark appearance.")},
        {op(Action::settingsWeekStart, QStringLiteral(" monday")), QStringLiteral("Choose System or a weekday name.")},
        {[] { auto o = op(Action::settingsTextSize); o.number = 4; return o; }(),
         QStringLiteral("Choose text size 0 (Standard), 1 (Larger), 2 (Extra large) or 3 (Largest).")},
        {[] { auto o = op(Action::settingsTextSize); o.number = -1; return o; }(),
         QStringLiteral("Choose text size 0 (Standard), 1 (Larger), 2 (Extra large) or 3 (Largest).")},
        {op(Action::settingsOpenAtLogin, QStringLiteral("sometimes")), QStringLiteral("Should that be on or off?")},
    };
    for (const auto& [operation, sentence] : refused)
        EXPECT_EQ(runEntity(operation), sentence) << rawValue(operation.action);

    // Without the hook the model's own conversation archive takes the zone.
    EXPECT_EQ(runEntity(op(Action::settingsTimeZone, QStringLiteral("Europe/Oslo"))), QString());
    EXPECT_EQ(rig.model->talkArchive().timeZone, QStringLiteral("Europe/Oslo"));
    QString archiveZone;
    services.setArchiveTimeZone = [&](const QString& zone) { archiveZone = zone; };
    EXPECT_EQ(runEntity(op(Action::settingsTimeZone, QStringLiteral("Asia/Tokyo"))), QString());
    EXPECT_EQ(store().calendar().timeZoneId(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(archiveZone, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(runEntity(op(Action::settingsAppearance, QStringLiteral("DARK"))), QString());
    EXPECT_EQ(rig.model->display().appearance(), AppAppearance::dark);
    EXPECT_EQ(runEntity(op(Action::settingsWeekStart, QStringLiteral("Monday"))), QString());
    EXPECT_EQ(rig.model->display().firstDayOfWeek(), 2);
    TalkOperation size = op(Action::settingsTextSize);
    EXPECT_EQ(runEntity(size), QString());
    EXPECT_EQ(rig.model->display().textSizeStep(), 0);
    std::optional<bool> login;
    services.applyOpenAtLogin = [&](bool on) { login = on; };
    EXPECT_EQ(runEntity(op(Action::settingsOpenAtLogin, QStringLiteral("off"))), QString());
    EXPECT_EQ(login, false);
}

TEST_F(TalkToolsTest, ActivityOpensForAProjectATaskOrEverything) {
    rig.addProject(QStringLiteral("Garden"));
    TalkOperation activity = op(Action::activityOpen);
    EXPECT_EQ(runEntity(activity), QString());
    EXPECT_EQ(services.activityScope, TalkActivityScope{});
    activity.scope = TalkOperation::Scope::open;
    EXPECT_NE(runEntity(activity), QString());
    const QUuid task = rig.addTask(QStringLiteral("Mow lawn"));
    rig.model->sidePane()->openTaskInPane(task);
    EXPECT_EQ(runEntity(activity), QString());
    EXPECT_EQ(services.activityScope, (TalkActivityScope{TalkActivityScope::Kind::task, task}));
    EXPECT_EQ(touched, QList<QUuid>{task});
    activity.project = QStringLiteral("garden");
    EXPECT_EQ(runEntity(activity), QString());
    EXPECT_EQ(services.activityScope->kind, TalkActivityScope::Kind::project);
}

}  // namespace
}  // namespace qiro::test
