// Saved-filter values, page targets and the option words.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkPageTargets.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using namespace TalkPageTargets;
using PageKind = TalkPage::Kind;

class PageTargets : public TalkStore {
protected:
    QUuid work, callMom, callMomToo;
    SavedFilter soon;
    void SetUp() override {
        work = addProject(QStringLiteral("Work"));
        addProject(QStringLiteral("Old"), std::nullopt, true);
        callMom = addTask(QStringLiteral("Call mom"));
        callMomToo = addTask(QStringLiteral("Call mom"), work);
        addTask(QStringLiteral("Water plants"));
        doc.labels = {QStringLiteral("Errands")};
        open();
        soon.id = QUuid::createUuid();
        soon.name = QStringLiteral("Soon");
    }
    TalkToolContext ctx() const {
        TalkToolContext c = context();
        c.savedFilters = {soon};
        return c;
    }
    static TalkOperation op(A action, const QString& target, const QString& value = {}) {
        return TalkOperation(action, TalkOperation::Scope::named, target, value);
    }
};

TEST_F(PageTargets, FilterOptionsFromTheOperation) {
    EXPECT_FALSE(filterOptions(op(A::filterCreate, {}), *store));
    TalkOperation o = op(A::filterCreate, {});
    o.due = QStringLiteral("  THIS WEEK. ");
    o.values = {QStringLiteral(" @errANDS "), QString()};
    o.number = 2;
    o.project = QStringLiteral("work");
    const std::optional<PageViewOptions> options = filterOptions(o, *store);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->date, PageViewOptions::DateFilter::week);
    EXPECT_EQ(options->labels, std::set<QString>{QStringLiteral("Errands")});
    EXPECT_EQ(options->priorities, std::set<Priority>{Priority::p2});
    EXPECT_EQ(options->projects, std::set<QUuid>{work});

    TalkOperation day = op(A::filterCreate, {});
    day.due = QStringLiteral("friday");
    EXPECT_EQ(failureOf([&] { filterOptions(day, *store); }),
              QStringLiteral("A filter's date can be overdue, today, this week or no date."));
    TalkOperation label = op(A::filterCreate, {});
    label.values = {QStringLiteral("@garden")};
    EXPECT_EQ(failureOf([&] { filterOptions(label, *store); }),
              QStringLiteral("No label named garden; which label do you mean?"));
    TalkOperation five = op(A::filterEdit, {});
    five.number = 5;
    EXPECT_EQ(failureOf([&] { filterOptions(five, *store); }), QStringLiteral("Which priority, P1 to P4?"));
    TalkOperation old = op(A::filterCreate, {});
    old.project = QStringLiteral("Old");
    EXPECT_EQ(failureOf([&] { filterOptions(old, *store); }), QStringLiteral("No project named Old; which project do you mean?"));
}

TEST_F(PageTargets, OpenPageByWordNameLabelOrTask) {
    const TalkToolContext c = ctx();
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("Inbox")), c).page, TalkPage::fixed(PageKind::inbox));
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("done")), c).page, TalkPage::fixed(PageKind::completed));
    const PageTarget kiv = openPage(op(A::viewOpen, QStringLiteral("kiv")), c);
    EXPECT_EQ(kiv.page.kind, PageKind::savedFilter);
    EXPECT_EQ(kiv.page.id, SavedFilter::kivWork().id);
    const PageTarget search = openPage(op(A::viewOpen, QStringLiteral("Search"), QStringLiteral("milk")), c);
    EXPECT_EQ(search.kind, PageTarget::Kind::search);
    EXPECT_EQ(search.query, QStringLiteral("milk"));
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("about me")), c).kind, PageTarget::Kind::settingsAboutMe);
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("Settings")), c).kind, PageTarget::Kind::settingsPane);
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("brief")), c).kind, PageTarget::Kind::pageBrief);
    TalkOperation brief = op(A::viewOpen, QStringLiteral("briefs"));
    brief.project = QStringLiteral("work");
    const PageTarget workBrief = openPage(brief, c);
    EXPECT_EQ(workBrief.kind, PageTarget::Kind::projectBrief);
    EXPECT_EQ(workBrief.id, work);
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("WORK")), c).page, (TalkPage{PageKind::project, work, {}}));
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("soon")), c).page,
              (TalkPage{PageKind::savedFilter, soon.id, {}}));
    EXPECT_EQ(openPage(op(A::viewOpen, QStringLiteral("Errands")), c).page,
              (TalkPage{PageKind::label, {}, QStringLiteral("Errands")}));
    // A label in other capitals is not its page here; the words go on to the tasks.
    EXPECT_EQ(failureOf([&] { openPage(op(A::viewOpen, QStringLiteral("errands")), c); }),
              QStringLiteral("Which task, project or view should I open?"));
    EXPECT_EQ(failureOf([&] { openPage(op(A::viewOpen, QStringLiteral("Call mom")), c); }),
              QStringLiteral("Which task, project or view should I open?"));
    const PageTarget water = openPage(op(A::viewOpen, QStringLiteral("water plants")), c);
    EXPECT_EQ(water.kind, PageTarget::Kind::task);
}

TEST_F(PageTargets, LayoutPage) {
    const TalkToolContext c = ctx();
    const TalkPage current = TalkPage::fixed(PageKind::labels);
    EXPECT_EQ(layoutPage(op(A::viewLayout, {}), current, c), current);
    EXPECT_EQ(layoutPage(op(A::viewLayout, QStringLiteral("Today")), current, c), TalkPage::fixed(PageKind::today));
    EXPECT_EQ(layoutPage(op(A::viewLayout, QStringLiteral("@ERRANDS")), current, c),
              (TalkPage{PageKind::label, {}, QStringLiteral("Errands")}));
    TalkOperation byProject = op(A::viewLayout, {});
    byProject.project = QStringLiteral("Work");
    EXPECT_EQ(layoutPage(byProject, current, c).id, work);
    EXPECT_EQ(failureOf([&] { layoutPage(op(A::viewLayout, QStringLiteral("Old")), current, c); }),
              QStringLiteral("Which project, label or filter should change layout?"));
}

TEST(OptionWords, SortsGroupingsAppearancesWeekdaysColours) {
    EXPECT_EQ(sortNamed(QStringLiteral("date added")), PageViewOptions::Sort::added);
    EXPECT_EQ(sortNamed(QStringLiteral("added")), PageViewOptions::Sort::added);
    EXPECT_EQ(sortNamed(QStringLiteral("date")), PageViewOptions::Sort::date);
    EXPECT_FALSE(sortNamed(QStringLiteral("Date")));  // the caller lower-cases
    auto grouping = [](const char* value) {
        return groupingNamed(TalkOperation(AppCommandRegistry::Action::viewGroup, TalkOperation::Scope::last, {},
                                           QString::fromUtf8(value)));
    };
    EXPECT_EQ(grouping("WHO HAS IT"), PageViewOptions::Grouping::who);
    EXPECT_EQ(grouping("who"), PageViewOptions::Grouping::who);
    EXPECT_FALSE(grouping("Who"));
    EXPECT_EQ(grouping("none"), PageViewOptions::Grouping::none);
    auto appearance = [](const char* value) {
        return appearanceNamed(TalkOperation(AppCommandRegistry::Action::settingsAppearance,
                                             TalkOperation::Scope::last, {}, QString::fromUtf8(value)));
    };
    EXPECT_EQ(appearance("dARK"), QStringLiteral("Dark"));
    EXPECT_FALSE(appearance(" Dark"));
    EXPECT_EQ(weekdayNamed(QStringLiteral("monday")), 2);
    EXPECT_EQ(weekdayNamed(QStringLiteral("system")), 0);
    EXPECT_FALSE(weekdayNamed(QStringLiteral(" monday")));
    EXPECT_EQ(colorNamed(QStringLiteral("  RED ")), ProjectColor::rose);
    EXPECT_EQ(colorNamed(QStringLiteral("Sage")), ProjectColor::sage);
    EXPECT_FALSE(colorNamed(QStringLiteral("green")));
    EXPECT_EQ(layoutWords({ProjectLayout::list, ProjectLayout::board, ProjectLayout::calendar}),
              (QStringList{QStringLiteral("list"), QStringLiteral("board"), QStringLiteral("calendar")}));
    EXPECT_EQ(existingLabelIgnoringAt({QStringLiteral("Errands")}, QStringLiteral("@@errands")), std::nullopt);
}

}  // namespace
}  // namespace qiro::talktest
