// Requests answered without a model.

#include "QiroCore/Assistant/TalkMatch.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

std::optional<TalkIntent> local(const QString& words, const QStringList& projects = {}, const QStringList& labels = {},
                                bool previous = true) {
    return TalkMatch::localIntent(words, projects, labels, previous);
}

TalkIntent with(const std::function<void(TalkIntent&)>& change) {
    TalkIntent i;
    change(i);
    return i;
}

TEST(LocalTalk, FixedPhrases) {
    const TalkIntent dueToday = with([](TalkIntent& i) { i.due = TalkIntent::DateFilter::today; });
    const TalkIntent overdue = with([](TalkIntent& i) { i.due = TalkIntent::DateFilter::overdue; });
    EXPECT_EQ(local(QStringLiteral("  What\u2019s due today?  ")), dueToday);
    EXPECT_EQ(local(QStringLiteral("hey anything due today")), dueToday);
    EXPECT_EQ(local(QStringLiteral("What\u2019s due today!")), std::nullopt);
    EXPECT_EQ(local(QStringLiteral("what's due today??")), std::nullopt);  // one "?" only
    EXPECT_EQ(local(QStringLiteral("show overdue"), {}, {}, false), overdue);
    EXPECT_EQ(local(QStringLiteral("List overdue tasks"), {}, {}, false), overdue);
    EXPECT_EQ(local(QStringLiteral("show overdue"))->origin, TalkIntent::Origin::app);
}

TEST(LocalTalk, References) {
    const TalkIntent reference = with([](TalkIntent& i) { i.kind = TalkIntent::Kind::reference; });
    EXPECT_EQ(local(QStringLiteral("show them")), reference);
    EXPECT_EQ(local(QStringLiteral("show them"), {}, {}, false), std::nullopt);
    EXPECT_EQ(local(QStringLiteral("show the third one")), with([](TalkIntent& i) {
                  i.kind = TalkIntent::Kind::reference;
                  i.selection = TalkIntent::Selection::index;
                  i.index = 3;
              }));
    EXPECT_EQ(local(QStringLiteral("show me the first one")), with([](TalkIntent& i) {
                  i.kind = TalkIntent::Kind::reference;
                  i.selection = TalkIntent::Selection::first;
                  i.index = 1;
              }));
    EXPECT_EQ(local(QStringLiteral("show the last one")), with([](TalkIntent& i) {
                  i.kind = TalkIntent::Kind::reference;
                  i.selection = TalkIntent::Selection::last;
                  i.index = 11;
              }));
    EXPECT_EQ(local(QStringLiteral("show the first one"), {}, {}, false), std::nullopt);
}

TEST(LocalTalk, ShowAProject) {
    const auto project = [](const char* name) {
        return with([&](TalkIntent& i) { i.project = QString::fromUtf8(name); });
    };
    const QStringList work{QStringLiteral("Work"), QStringLiteral("Home")};
    EXPECT_EQ(local(QStringLiteral("show work project"), work), project("Work"));
    EXPECT_EQ(local(QStringLiteral("show work project"), {}), project("work"));
    EXPECT_EQ(local(QStringLiteral("show work project"), {QStringLiteral("Work"), QStringLiteral("work")}),
              std::nullopt);
    EXPECT_EQ(local(QStringLiteral("show work"), work), project("Work"));
    EXPECT_EQ(local(QStringLiteral("show w\u00F6rk"), work), project("Work"));  // diacritics ignored
    EXPECT_EQ(local(QStringLiteral("show work"), work, {QStringLiteral("work")}), std::nullopt);
    EXPECT_EQ(local(QStringLiteral("show work"), {}), std::nullopt);
    for (const char* refused : {"show 2025", "show p1", "show my tasks", "show q4 \u2013 roadmap", "show q4 - roadmap",
                                "show  work", "show work!", "show "})
        EXPECT_EQ(local(QString::fromUtf8(refused), {QString::fromUtf8("q4 \u2013 roadmap"), QStringLiteral("2025")}),
                  std::nullopt)
            << refused;
    EXPECT_EQ(local(QStringLiteral("show q4-roadmap"), {QStringLiteral("Q4-Roadmap")}), project("Q4-Roadmap"));
    const QString longName(501, QLatin1Char('a'));
    EXPECT_EQ(local(QStringLiteral("show ") + longName, {longName}), std::nullopt);
    const QString longest(500, QLatin1Char('a'));
    EXPECT_EQ(local(QStringLiteral("show ") + longest, {longest}), project(longest.toUtf8().constData()));
    EXPECT_EQ(local(QStringLiteral("show work project\nx"), work), std::nullopt);
}

TEST(LocalTalk, EverythingElseGoesToTheModel) {
    EXPECT_EQ(local(QStringLiteral("add milk tomorrow"), {QStringLiteral("Milk")}), std::nullopt);
    EXPECT_EQ(local(QString()), std::nullopt);
}

}  // namespace
}  // namespace qiro
