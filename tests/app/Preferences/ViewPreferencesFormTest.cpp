// The JSON form of the view preferences: round trip, defaults left out, the
// older bare form, and reading key by key.

#include "Qiro/Preferences/ViewPreferences.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

ViewPreferences everything() {
    ViewPreferences r;
    PageViewOptions inbox;
    inbox.sort = PageViewOptions::Sort::name;
    inbox.labels = {QStringLiteral("home")};
    r.options.insert(QStringLiteral("inbox"), inbox);
    r.options.insert(QStringLiteral("label.Deep Work"), PageViewOptions());
    SavedFilter f;
    f.id = QUuid::createUuid();
    f.name = QStringLiteral("Errands \u2013 weekend");
    f.options.priorities = {Priority::p1};
    f.isFavorite = true;
    r.filters = {f};
    r.planHidden = true;
    r.appearance = AppAppearance::dark;
    r.textSize = 2;
    r.firstDay = 2;
    r.recentTasks = QList<QUuid>{QUuid::createUuid(), QUuid::createUuid()};
    r.talk = Json::parse(R"({"messages":[{"id":"x","text":"hi"}]})");
    r.start = Json::parse(R"({"task":"6F9619FF-8B86-D011-B42D-00C04FC964FF","gave":true})");
    r.localModel = QStringLiteral("llama3.2");
    r.handedTask = true;
    return r;
}

TEST(ViewPreferencesForm, EveryFieldSurvivesARoundTrip) {
    const ViewPreferences r = everything();
    const std::optional<DecodedViewPreferences> back = decodeViewPreferences(r.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->form, DecodedViewPreferences::Form::current);
    EXPECT_EQ(back->record, r);
    EXPECT_EQ(back->record.encode(), r.encode()) << "equal records give equal files";
}

TEST(ViewPreferencesForm, DefaultsAreLeftOutAndUuidsAreUpperCase) {
    ViewPreferences r;
    EXPECT_EQ(r.encode(), QByteArray(R"({"options":{},"filters":[]})"));
    r.recentTasks = QList<QUuid>{QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"))};
    EXPECT_TRUE(r.encode().contains(R"("recentTasks":["6F9619FF-8B86-D011-B42D-00C04FC964FF"])"));
}

TEST(ViewPreferencesForm, TheOlderBareFormIsPageOptionsOnly) {
    const std::optional<DecodedViewPreferences> d =
        decodeViewPreferences(R"({"inbox":{"sort":"Name"},"start":{"layout":"board"}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->form, DecodedViewPreferences::Form::bareOptions);
    EXPECT_EQ(d->record.options.size(), 2) << "\"start\" is the Start page's key there";
    EXPECT_EQ(d->record.options.value(QStringLiteral("inbox")).sort, PageViewOptions::Sort::name);
    EXPECT_FALSE(d->record.start);
    EXPECT_TRUE(d->record.filters.isEmpty());
}

TEST(ViewPreferencesForm, OnboardingProgressAloneIsTheCurrentForm) {
    const std::optional<DecodedViewPreferences> d = decodeViewPreferences(R"({"start":{"gave":true}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->form, DecodedViewPreferences::Form::current);
    ASSERT_TRUE(d->record.start);
    EXPECT_TRUE(d->record.options.isEmpty());
}

TEST(ViewPreferencesForm, OneBadValueCostsOnlyItself) {
    const QByteArray text = R"({
        "options": {"inbox": {"sort": 42}, "today": {"grouping": "Priority"}, "upcoming": "list"},
        "filters": [{"id": "nope"}, {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "Good",
                     "options": {}, "isFavorite": false},
                    {"id": "5C1E11D2-5C1E-4C1E-8C1E-5C1E11D25C1E", "name": "Kiv", "options": {}, "isFavorite": false},
                    {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "Twin", "options": {}, "isFavorite": false}],
        "appearance": "Sepia", "planHidden": "yes", "textSize": 2.5, "firstDay": 3,
        "recentTasks": ["6F9619FF-8B86-D011-B42D-00C04FC964FF", 7, "junk"],
        "localModel": 12, "handedTask": true, "unknown": [1, 2]})";
    const std::optional<DecodedViewPreferences> d = decodeViewPreferences(text);
    ASSERT_TRUE(d);
    const ViewPreferences& r = d->record;
    EXPECT_EQ(r.options.keys(), QList<QString>{QStringLiteral("today")});
    EXPECT_EQ(r.options.value(QStringLiteral("today")).grouping, PageViewOptions::Grouping::priority);
    ASSERT_EQ(r.filters.size(), 1) << "bad, built-in and repeated filters are dropped";
    EXPECT_EQ(r.filters.first().name, QStringLiteral("Good"));
    EXPECT_FALSE(r.appearance);
    EXPECT_FALSE(r.planHidden);
    EXPECT_FALSE(r.textSize);
    EXPECT_EQ(r.firstDay, 3);
    EXPECT_EQ(r.recentTasks->size(), 1);
    EXPECT_FALSE(r.localModel);
    EXPECT_EQ(r.handedTask, true);
}

TEST(ViewPreferencesForm, TextThatIsNoJsonObjectIsUnreadable) {
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"options\":"})
        EXPECT_FALSE(decodeViewPreferences(QByteArray(text))) << text;
}

}  // namespace
}  // namespace qiro
