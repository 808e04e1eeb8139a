#include "QiroCore/Rules/EmptyPageMessage.h"
#include "QiroCore/Rules/SavedFilter.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using O = PageViewOptions;

PageTally tally(std::int64_t mine, std::int64_t needsYou, std::int64_t working, std::int64_t waiting) {
    return PageTally{mine, needsYou, working, waiting};
}

O options(O::Who who, O::Mark mark = O::Mark::any, O::DateFilter date = O::DateFilter::all) {
    O o;
    o.who = who;
    o.mark = mark;
    o.date = date;
    return o;
}

}  // namespace

TEST(EmptyPageMessage, FixedTexts) {
    using PageViewRules::EmptyPage;
    const struct {
        EmptyPage page;
        const char* title;
        const char* detail;
    } cases[] = {
        {EmptyPage::inbox, "Inbox is clear", "Tasks you add without a project land here."},
        {EmptyPage::today, "Nothing due today", "Tasks due today, and any that are overdue, show here."},
        {EmptyPage::upcoming, "Nothing scheduled", "Tasks dated after today show here, day by day."},
        {EmptyPage::project, "No open tasks", "Add one below."},
    };
    for (const auto& c : cases) {
        const EmptyPageMessage m = PageViewRules::emptyText(c.page);
        EXPECT_EQ(m.title, QString::fromUtf8(c.title));
        EXPECT_EQ(m.detail, QString::fromUtf8(c.detail));
    }
}

TEST(EmptyPageMessage, FilterAwareTexts) {
    O sortedByName;
    sortedByName.sort = O::Sort::name;
    O mineWithLabel = options(O::Who::mine);
    mineWithLabel.labels = {QStringLiteral("Home")};
    const O kivWork = SavedFilter::kivWork().options;

    const struct {
        const char* name;
        O options;
        PageTally tally;
        const char* title;
        std::optional<const char*> detail;
    } cases[] = {
        {"a sort alone", sortedByName, tally(0, 0, 0, 0), "No tasks match these filters", std::nullopt},
        {"Kiv's page with nothing", kivWork, tally(0, 0, 0, 0), "Kiv has nothing here",
         "Hold a task's box to give it to Kiv."},
        {"Kiv's page with one working", kivWork, tally(0, 0, 1, 0), "No tasks match these filters",
         "Kiv has 1 here: 1 working."},
        {"needs-you mark", options(O::Who::all, O::Mark::needsYou), tally(0, 1, 0, 2), "Nothing needs you",
         "Kiv has 3 here: 1 needs you, 2 waiting."},
        {"plural need you", options(O::Who::all, O::Mark::needsYou), tally(0, 2, 0, 0), "Nothing needs you",
         "Kiv has 2 here: 2 need you."},
        {"needs-you mark with nothing held", options(O::Who::all, O::Mark::needsYou), tally(5, 0, 0, 0),
         "Nothing needs you", std::nullopt},
        {"the mark wins over who", options(O::Who::mine, O::Mark::waiting), tally(0, 0, 0, 0),
         "Kiv isn't waiting on anything here", std::nullopt},
        {"who kiv whatever the tally", options(O::Who::kiv), tally(0, 2, 3, 0), "Kiv has nothing here",
         "Hold a task's box to give it to Kiv."},
        {"mine with a set filter", mineWithLabel, tally(4, 0, 0, 0), "Nothing of yours matches these filters",
         std::nullopt},
        {"mine due today", options(O::Who::mine, O::Mark::any, O::DateFilter::today), tally(2, 0, 1, 0),
         "Nothing of yours is due today", "You have 2 later. Kiv has 1."},
        {"mine overdue, only Kiv's", options(O::Who::mine, O::Mark::any, O::DateFilter::overdue), tally(0, 0, 0, 1),
         "Nothing of yours is overdue", "Kiv has 1."},
        {"mine undated", options(O::Who::mine, O::Mark::any, O::DateFilter::undated), tally(2, 0, 1, 0),
         "Nothing of yours is without a date", "Kiv has 1."},
        {"mine all dates", options(O::Who::mine), tally(2, 0, 1, 0), "Nothing here is yours", "Kiv has 1."},
        {"mine this week with nothing", options(O::Who::mine, O::Mark::any, O::DateFilter::week), tally(0, 0, 0, 0),
         "Nothing of yours is due this week", ""},
        {"large counts", kivWork, tally(0, 0, 12, 0), "No tasks match these filters", "Kiv has 12 here: 12 working."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EmptyPageMessage m = PageViewRules::filteredEmptyText(c.options, c.tally);
        EXPECT_EQ(m.title, QString::fromUtf8(c.title));
        if (c.detail)
            EXPECT_EQ(m.detail, QString::fromUtf8(*c.detail));
        else
            EXPECT_EQ(m.detail, std::nullopt);
    }
}
