// The filters panel's chooser options and the facts its rows read, against
// real page rules: order, find, stale choices, rows per page kind, and saving
// the page as a filter.

#include "Qiro/FiltersPanel/FiltersPanelModel.h"
#include "Qiro/FiltersPanel/FiltersPanelOptions.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Foundation/Text.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/FiltersPanelChoice.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "Qiro/PageViews/PageViews.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <QVariant>

namespace qiro {
namespace {

using Kind = Destination::Kind;

QStringList names(const QList<FiltersPanelOption>& options) {
    QStringList list;
    for (const FiltersPanelOption& o : options)
        list << o.name + (o.selected ? QStringLiteral("*") : QString());
    return list;
}

QStringList names(const QVariantList& options) {
    QStringList list;
    for (const QVariant& o : options)
        list << o.toMap().value("name").toString() + (o.toMap().value("selected").toBool() ? "*" : "");
    return list;
}

TEST(FiltersPanelOptions, LabelsAreSelectedFirstThenInNumericOrderAndFoundAsTyped) {
    text::setCollationLocale(QStringLiteral("en_US"));
    FiltersPanelSources sources;
    sources.labels = {"item 10", "Café", "item 2", "apple"};
    PageViewOptions options;
    options.labels = {"item 10", "gone"};  // "gone" was deleted but is still chosen

    const QList<FiltersPanelOption> all = filtersPanelOptions(FiltersPanelChoice::label, options, sources);
    EXPECT_EQ(names(all), (QStringList{"gone*", "item 10*", "apple", "Café", "item 2"}));

    const std::pair<QString, QStringList> finds[] = {
        {"", names(all)},
        {"ITEM", {"item 10*", "item 2"}},
        {"cafe", {}},  // marks count
        {"café", {"Café"}},
        {"zzz", {}},
    };
    for (const auto& [search, expected] : finds)
        EXPECT_EQ(names(visibleFiltersPanelOptions(all, search)), expected) << search.toStdString();
}

TEST(FiltersPanelOptions, AProjectNoLongerActiveStaysListedWhileChosen) {
    text::setCollationLocale(QStringLiteral("en_US"));
    const QUuid work = QUuid::createUuid(), errands = QUuid::createUuid(), archived = QUuid::createUuid(),
                deleted = QUuid::createUuid();
    const QList<Project> stored{Project(work, "Work", ProjectColor::sage, 0, false, false),
                                Project(errands, "Errands", ProjectColor::sage, 1, false, false),
                                Project(archived, "Old", ProjectColor::sage, 2, false, false)};
    FiltersPanelSources sources;
    sources.activeProjects = {stored[0], stored[1]};
    sources.project = [&](const QUuid& id) -> std::optional<Project> {
        for (const Project& p : stored)
            if (p.id == id)
                return p;
        return std::nullopt;
    };
    PageViewOptions options;
    options.projects = {archived, deleted};
    EXPECT_EQ(names(filtersPanelOptions(FiltersPanelChoice::project, options, sources)),
              (QStringList{"Old*", "Project*", "Errands", "Work"}));

    // Picking a listed stale project takes it out; "All" clears the set.
    ASSERT_TRUE(applyFiltersPanelPick(FiltersPanelChoice::project, archived.toString(QUuid::WithoutBraces), options));
    EXPECT_EQ(options.projects, std::set<QUuid>{deleted});
    EXPECT_FALSE(applyFiltersPanelPick(FiltersPanelChoice::project, QStringLiteral("not an id"), options));

    options.projects = {work, errands, deleted};
    EXPECT_EQ(projectFilterValueText(options.projects, sources.project), QStringLiteral("Errands, Project, Work"));
    EXPECT_EQ(labelFilterValueText({"b", "A"}), QStringLiteral("A, b"));
    EXPECT_EQ(labelFilterValueText({}), QStringLiteral("All"));
}

TEST(FiltersPanelOptions, GroupAndSortKeepTheirOrderAndPicksSetThem) {
    FiltersPanelSources sources;
    PageViewOptions options;
    EXPECT_EQ(names(filtersPanelOptions(FiltersPanelChoice::group, options, sources)),
              (QStringList{"None*", "Date", "Priority", "Project", "Label"}));
    sources.hasAgents = true;
    EXPECT_EQ(filtersPanelOptions(FiltersPanelChoice::group, options, sources).size(), 6);
    sources.hasAgents = false;
    options.grouping = PageViewOptions::Grouping::who;
    EXPECT_EQ(filtersPanelOptions(FiltersPanelChoice::group, options, sources).last().name, QStringLiteral("Who has it"));

    ASSERT_TRUE(applyFiltersPanelPick(FiltersPanelChoice::sort, QStringLiteral("Date added"), options));
    EXPECT_EQ(options.sort, PageViewOptions::Sort::added);
    ASSERT_TRUE(applyFiltersPanelPick(FiltersPanelChoice::sort, QStringLiteral("Date added"), options));
    EXPECT_EQ(options.sort, PageViewOptions::Sort::added);  // the same pick keeps it
    ASSERT_TRUE(applyFiltersPanelPick(FiltersPanelChoice::group, QStringLiteral("nonsense"), options));
    EXPECT_EQ(options.grouping, PageViewOptions::Grouping::none);
    EXPECT_EQ(filtersPanelChoiceNamed(QStringLiteral("Group by")), FiltersPanelChoice::group);
    EXPECT_EQ(filtersPanelChoiceNamed(QStringLiteral("group")), std::nullopt);
}

class FiltersPanelModelTest : public ::testing::Test {
protected:
    test::ModelRig rig;
    FiltersPanelModel panel;
    AppModel& model() { return *rig.model; }
    // The panel reads the model again on the next turn of the event loop.
    QVariant fact(const char* name) {
        QCoreApplication::processEvents();
        return panel.facts().value(QString::fromLatin1(name));
    }
};

TEST_F(FiltersPanelModelTest, RowsThatDoNotApplyAreLeftOut) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    panel.setViews(model().pageViews());
    const SavedFilter filter = *model().page()->addSavedFilter(QStringLiteral("Mine"), {});
    struct Case {
        const char* name;
        Destination page;
        bool date, projectRow, layout, completed;
    } cases[] = {
        {"today", Destination::fixed(Kind::today), false, true, true, true},
        {"project", Destination::project(project), true, false, true, true},
        {"label", Destination::labelPage("x"), true, false, true, true},
        {"inbox", Destination::fixed(Kind::inbox), true, false, true, true},
        {"saved filter", Destination::savedFilter(filter.id), true, true, true, true},
        {"Kiv's work", Destination::savedFilter(SavedFilter::kivWork().id), true, true, true, false},
        {"completed", Destination::fixed(Kind::completed), false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().page()->setDestination(c.page);
        EXPECT_EQ(fact("allowsDate").toBool(), c.date);
        EXPECT_EQ(fact("allowsProject").toBool(), c.projectRow);
        EXPECT_EQ(!fact("layoutChoices").toList().isEmpty(), c.layout);
        EXPECT_EQ(!fact("isKivWork").toBool(), c.completed);
    }
    model().page()->setDestination(Destination::project(project));
    EXPECT_TRUE(fact("allowsSorting").toBool());
    panel.setLayout(QStringLiteral("board"));
    EXPECT_FALSE(fact("allowsSorting").toBool());
    EXPECT_FALSE(fact("allowsGrouping").toBool());
}

TEST_F(FiltersPanelModelTest, MineIsSharedAndDropsTheWaitingMark) {
    panel.setViews(model().pageViews());
    model().page()->setDestination(Destination::fixed(Kind::today));
    EXPECT_FALSE(fact("showsWho").toBool());
    panel.toggleMark(QStringLiteral("waiting"));
    EXPECT_EQ(fact("mark"), QStringLiteral("waiting"));
    panel.setWho(QStringLiteral("mine"));
    EXPECT_EQ(fact("mark"), QStringLiteral("any"));
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_EQ(fact("who"), QStringLiteral("mine"));
    EXPECT_TRUE(fact("showsWho").toBool());
    EXPECT_TRUE(fact("hasActiveFilters").toBool());
    panel.resetAll();
    EXPECT_EQ(fact("who"), QStringLiteral("all"));
    EXPECT_FALSE(fact("hasActiveFilters").toBool());
}

TEST_F(FiltersPanelModelTest, PicksWriteThePageAndSavingClosesOnTheNewFilter) {
    rig.store->createLabel(QStringLiteral("home"));
    panel.setViews(model().pageViews());
    model().page()->setDestination(Destination::fixed(Kind::today));
    model().page()->setFiltersPresented(true);

    EXPECT_TRUE(panel.pick(QStringLiteral("Group by"), QStringLiteral("Priority")));
    EXPECT_EQ(fact("grouping"), QStringLiteral("Priority"));
    EXPECT_FALSE(panel.pick(QStringLiteral("Label"), QStringLiteral("home")));
    EXPECT_EQ(names(panel.options(QStringLiteral("Label"), {})), QStringList{"home*"});
    panel.clearChoice(QStringLiteral("Label"));
    EXPECT_EQ(fact("labelValue"), QStringLiteral("All"));

    EXPECT_FALSE(panel.saveAsFilter(QStringLiteral("   ")));
    EXPECT_TRUE(model().page()->filtersPresented());
    EXPECT_TRUE(panel.saveAsFilter(QStringLiteral("  Soon \n")));
    EXPECT_FALSE(model().page()->filtersPresented());
    ASSERT_EQ(model().page()->savedFilters().size(), 1);
    const SavedFilter saved = model().page()->savedFilters().first();
    EXPECT_EQ(saved.name, QStringLiteral("Soon"));
    EXPECT_EQ(saved.options.date, PageViewOptions::DateFilter::today);  // Today's scope travels
    EXPECT_EQ(model().page()->destination(), Destination::savedFilter(saved.id));
    EXPECT_TRUE(fact("savedFilterPage").toBool());
}

}  // namespace
}  // namespace qiro
