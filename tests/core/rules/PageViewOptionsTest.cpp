#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using O = PageViewOptions;

O read(const char* json) { return O::fromJson(parseJson(json)); }

}  // namespace

TEST(PageViewOptions, EmptyObjectReadsAsDefaultsAndWritesAllElevenKeys) {
    const O options = read("{}");
    EXPECT_EQ(options, O{});
    EXPECT_EQ(writeJson(options.toJson()),
              R"({"grouping":"None","layout":"list","completed":false,"sort":"Manual","descending":false,)"
              R"("date":"All","priorities":[],"labels":[],"projects":[],"who":"All","mark":"Any"})");
}

TEST(PageViewOptions, EveryRawValueRoundTrips) {
    for (O::Sort s : O::allSorts)
        EXPECT_EQ(sortFromRaw(rawValue(s)), s);
    for (O::Grouping g : O::allGroupings)
        EXPECT_EQ(groupingFromRaw(rawValue(g)), g);
    for (O::DateFilter d : O::allDateFilters)
        EXPECT_EQ(dateFilterFromRaw(rawValue(d)), d);
    for (O::Who w : {O::Who::all, O::Who::mine, O::Who::kiv, O::Who::work})
        EXPECT_EQ(whoFromRaw(rawValue(w)), w);
    for (O::Mark m : {O::Mark::any, O::Mark::needsYou, O::Mark::waiting})
        EXPECT_EQ(markFromRaw(rawValue(m)), m);
    EXPECT_EQ(rawValue(O::Sort::added), "Date added");
    EXPECT_EQ(rawValue(O::Grouping::who), "Who has it");
    EXPECT_EQ(rawValue(O::Who::work), "Kiv's work");
    EXPECT_EQ(rawValue(O::DateFilter::week), "This week");
    EXPECT_EQ(rawValue(O::DateFilter::undated), "No date");
}

TEST(PageViewOptions, ReadingKeepsDefaultsForAbsentKeysAndFailsOnAnyBadValue) {
    EXPECT_EQ(read(R"({"who":"Kiv's work"})").who, O::Who::work);
    EXPECT_EQ(read(R"({"who":"Kiv's work"})").sort, O::Sort::manual);
    EXPECT_EQ(read(R"({"sort":"Date added"})").sort, O::Sort::added);
    EXPECT_EQ(read(R"({"sort":null,"unknown":5})"), O{});

    const struct {
        const char* name;
        const char* json;
        const char* path;
    } bad[] = {
        {"lower-case raw value", R"({"sort":"date"})", "sort"},
        {"boolean as text", R"({"completed":"yes"})", "completed"},
        {"priority out of range", R"({"priorities":[5]})", "priorities[0]"},
        {"malformed project id", R"({"projects":["not-a-uuid"]})", "projects[0]"},
        {"labels not an array", R"({"labels":"Home"})", "labels"},
        {"unknown layout", R"({"layout":"grid"})", "layout"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            read(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

TEST(PageViewOptions, SetsCollapseRepeatsAndCompareWithoutOrder) {
    const O a = read(R"({"priorities":[2,2,1],"labels":["b","a"],"projects":["00000000-0000-4000-8000-000000000002","00000000-0000-4000-8000-000000000001"]})");
    const O b = read(R"({"priorities":[1,2],"labels":["a","b","a"],"projects":["00000000-0000-4000-8000-000000000001","00000000-0000-4000-8000-000000000002"]})");
    EXPECT_EQ(a.priorities.size(), 2u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(O::fromJson(a.toJson()), a);
}

TEST(PageViewOptions, FilterCountAndActiveFilters) {
    O kivWork;
    kivWork.grouping = O::Grouping::who;
    kivWork.who = O::Who::work;

    O everything;
    everything.grouping = O::Grouping::date;
    everything.completed = true;
    everything.mark = O::Mark::needsYou;
    everything.sort = O::Sort::name;
    everything.date = O::DateFilter::today;
    everything.priorities = {Priority::p1};
    everything.labels = {QStringLiteral("Home")};
    everything.projects = {uid(1)};
    everything.who = O::Who::mine;

    auto with = [](auto change) {
        O o;
        change(o);
        return o;
    };
    const struct {
        const char* name;
        O options;
        int count;
        bool active;
    } cases[] = {
        {"defaults", O{}, 0, false},
        {"the built-in filter", SavedFilter::kivWork().options, 0, false},
        {"who kiv alone", with([](O& o) { o.who = O::Who::kiv; }), 0, true},
        {"who mine alone", with([](O& o) { o.who = O::Who::mine; }), 0, true},
        {"who work alone", with([](O& o) { o.who = O::Who::work; }), 0, false},
        {"descending", with([](O& o) { o.descending = true; }), 0, false},
        {"board layout", with([](O& o) { o.layout = ProjectLayout::board; }), 0, false},
        {"grouping", with([](O& o) { o.grouping = O::Grouping::project; }), 1, true},
        {"grouping with who work", with([](O& o) {
             o.grouping = O::Grouping::project;
             o.who = O::Who::work;
         }),
         0, false},
        {"everything", everything, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.options.activeFilterCount(), c.count);
        EXPECT_EQ(c.options.hasActiveFilters(), c.active);
    }
}

TEST(PageViewOptions, SettersAndToggles) {
    O o;
    o.mark = O::Mark::waiting;
    o.setWho(O::Who::kiv);
    EXPECT_EQ(o.mark, O::Mark::waiting);
    o.setWho(O::Who::mine);
    EXPECT_EQ(o.who, O::Who::mine);
    EXPECT_EQ(o.mark, O::Mark::any);

    o.mark = O::Mark::needsYou;
    o.setWho(O::Who::mine);
    EXPECT_EQ(o.mark, O::Mark::needsYou);

    o.toggleMark(O::Mark::waiting);
    EXPECT_EQ(o.mark, O::Mark::waiting);
    o.toggleMark(O::Mark::waiting);
    EXPECT_EQ(o.mark, O::Mark::any);

    o.toggleDate(O::DateFilter::today);
    EXPECT_EQ(o.date, O::DateFilter::today);
    o.toggleDate(O::DateFilter::today);
    EXPECT_EQ(o.date, O::DateFilter::all);

    o.togglePriority(Priority::p2);
    EXPECT_EQ(o.priorities, std::set<Priority>{Priority::p2});
    o.togglePriority(Priority::p2);
    EXPECT_TRUE(o.priorities.empty());
}

TEST(PageViewOptions, ResetKeepsOnlyTheLayout) {
    O o;
    o.layout = ProjectLayout::board;
    o.sort = O::Sort::date;
    o.labels = {QStringLiteral("x")};
    o.who = O::Who::kiv;
    o.reset();
    O expected;
    expected.layout = ProjectLayout::board;
    EXPECT_EQ(o, expected);
}

TEST(SavedFilter, BuiltInFilterIsFixedAndSharedEveryUse) {
    const SavedFilter& kiv = SavedFilter::kivWork();
    EXPECT_EQ(uuidString(kiv.id), QStringLiteral("5C1E11D2-5C1E-4C1E-8C1E-5C1E11D25C1E"));
    EXPECT_EQ(kiv.name, QStringLiteral("Kiv"));
    EXPECT_FALSE(kiv.isFavorite);
    EXPECT_EQ(kiv.options.grouping, O::Grouping::who);
    EXPECT_EQ(kiv.options.who, O::Who::work);
    O rest = kiv.options;
    rest.grouping = O::Grouping::none;
    rest.who = O::Who::all;
    EXPECT_EQ(rest, O{});
    EXPECT_EQ(&SavedFilter::kivWork(), &kiv);
}

TEST(SavedFilter, RoundTripsAndRequiresAllFourKeys) {
    SavedFilter f{uid(3), QStringLiteral("Errands"), {}, true};
    f.options.labels = {QStringLiteral("errand")};
    const Json json = f.toJson();
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_EQ(json["id"], "00000000-0000-4000-8000-000000000003");
    EXPECT_EQ(SavedFilter::fromJson(json), f);

    const char* missing[] = {
        R"({"id":"00000000-0000-4000-8000-000000000003","name":"E","options":{}})",
        R"({"id":"00000000-0000-4000-8000-000000000003","name":"E","isFavorite":false})",
        R"({"id":"00000000-0000-4000-8000-000000000003","options":{},"isFavorite":false})",
        R"({"name":"E","options":{},"isFavorite":false})",
        R"({"id":null,"name":"E","options":{},"isFavorite":false})",
    };
    for (const char* text : missing)
        EXPECT_THROW(SavedFilter::fromJson(parseJson(text)), JsonError) << text;
}
