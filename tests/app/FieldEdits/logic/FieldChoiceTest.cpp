// Suggestion rows per field kind with a pinned clock (Friday 8 May 2026,
// 12:00 UTC, store in UTC) and the en_US locale, and the row highlighted first.

#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldChoice.h"
#include "Qiro/FieldEdits/FieldTexts.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;
using Action = FieldChoice::ActionKind;
using test::ModelRig;

class FieldChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
    }

    std::unique_ptr<FieldLineEditor> editor(const QString& text, const std::optional<QUuid>& project = std::nullopt) {
        const Store::FieldContext context = rig.store->fieldContext(project);
        return std::make_unique<FieldLineEditor>(
            QUuid::createUuid(), text, context, rig.store->labels(),
            [this, context](const QString& t, const QList<TextRange>& literal) {
                return rig.store->parseFieldLine(t, context, literal);
            });
    }
    QList<FieldChoice> rows(std::optional<Kind> kind, const FieldLineEditor& e, const QString& word = {}) {
        return FieldChoice::rows(kind, e, *rig.store, word);
    }
    static QStringList words(const QList<FieldChoice>& rows) {
        QStringList list;
        for (const FieldChoice& row : rows)
            list << row.action.words;
        return list;
    }
    static QStringList titles(const QList<FieldChoice>& rows) {
        QStringList list;
        for (const FieldChoice& row : rows)
            list << QString(row.title).replace(QChar(0x202F), u' ');
        return list;
    }

    ModelRig rig;
};

TEST_F(FieldChoiceTest, DateRowsForATimedFridayDue) {
    auto e = editor(QStringLiteral("today 3pm"));
    const QList<FieldChoice> r = rows(Kind::date, *e);
    EXPECT_THAT(titles(r), ::testing::ElementsAre("Today", "Today", "Tomorrow", "This weekend", "Next week",
                                                  "Every Friday at 3:00 PM", "Starts Mon, due Fri", "Calendar…",
                                                  "No date"));
    EXPECT_THAT(words(r), ::testing::ElementsAre("today 3pm", "today 3pm", "tomorrow 3pm", "sat 3pm", "next mon 3pm",
                                                 "every fri 3pm", "starts mon", "", "no date"));
    EXPECT_TRUE(r[0].current);
    EXPECT_EQ(r[0].detail, QStringLiteral("now"));
    EXPECT_EQ(r[4].detail, QStringLiteral("Mon, May 11"));
    EXPECT_EQ(r[6].action.kind, Action::append);
    EXPECT_TRUE(r[5].divided);
    EXPECT_FALSE(r[7].divided);
    EXPECT_EQ(r[7].action, (FieldChoice::Action{Action::calendar, QString(), Kind::date}));
    EXPECT_TRUE(r[8].faint);
}

TEST_F(FieldChoiceTest, DateRowsWithoutTimeNoDateAndRecurring) {
    auto untimed = editor(QStringLiteral("today"));
    QList<FieldChoice> r = rows(Kind::date, *untimed);
    EXPECT_EQ(r[3].action.words, QStringLiteral("saturday"));
    EXPECT_EQ(r[5].title, QStringLiteral("Every Friday"));
    EXPECT_EQ(r[5].action.words, QStringLiteral("every fri"));

    auto noDate = editor(QStringLiteral("no date"));
    r = rows(Kind::date, *noDate);
    EXPECT_EQ(r.size(), 6);
    EXPECT_FALSE(std::any_of(r.begin(), r.end(), [](const FieldChoice& c) { return c.current; }));
    EXPECT_TRUE(r[4].divided);  // Calendar…

    auto recurring = editor(QStringLiteral("every mon"));
    r = rows(Kind::date, *recurring);
    EXPECT_TRUE(r[0].title.endsWith(QStringLiteral(" ↻")));
    EXPECT_EQ(r[0].action.words, QStringLiteral("every mon"));  // what was typed
    EXPECT_EQ(r.size(), 7);
    EXPECT_TRUE(r[5].divided);
}

TEST_F(FieldChoiceTest, LabelRowsFilterAndOfferANewLabel) {
    for (const char* label : {"errand", "home", "work", "calls", "deep", "read", "shop"})
        rig.store->createLabel(QString::fromLatin1(label));
    auto e = editor(QStringLiteral("@errand"));
    QList<FieldChoice> r = rows(Kind::label, *e, QStringLiteral("@"));
    EXPECT_EQ(r.size(), 6);
    EXPECT_FALSE(titles(r).contains(QStringLiteral("@errand")));  // already on the line
    EXPECT_FALSE(r.last().title.startsWith(QStringLiteral("New label")));

    r = rows(Kind::label, *e, QStringLiteral("@Errand"));
    EXPECT_TRUE(r.isEmpty());

    r = rows(Kind::label, *e, QStringLiteral("@zz"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].title, QStringLiteral("New label @zz"));
    EXPECT_EQ(r[0].action.words, QStringLiteral("@zz"));
}

TEST_F(FieldChoiceTest, ProjectAndSectionRows) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    rig.addProject(QStringLiteral("Work"));
    rig.store->addSection(home, QStringLiteral("Calls"));
    rig.store->addSection(home, QStringLiteral("Garden"));
    auto e = editor(QString(), home);
    QList<FieldChoice> r = rows(Kind::section, *e, QStringLiteral("/g"));
    EXPECT_THAT(titles(r), ::testing::ElementsAre("Home › Garden"));
    r = rows(Kind::project, *e, QStringLiteral("#"));
    EXPECT_EQ(r[0].title, QStringLiteral("Home › Calls"));
    EXPECT_EQ(r[1].title, QStringLiteral("Home › Garden"));
    EXPECT_TRUE(titles(r).contains(QStringLiteral("Work")));
    const auto homeRow = std::find_if(r.begin(), r.end(), [](const FieldChoice& c) { return c.title == "Home"; });
    ASSERT_NE(homeRow, r.end());
    EXPECT_TRUE(homeRow->current);
}

TEST_F(FieldChoiceTest, ReminderPriorityStartAndDurationRows) {
    auto timed = editor(QStringLiteral("today 3pm"));
    QList<FieldChoice> r = rows(Kind::reminder, *timed);
    EXPECT_EQ(r.size(), 7);
    EXPECT_EQ(r[0].action.words, QStringLiteral("remind 1h before"));
    EXPECT_TRUE(r[5].divided);

    auto untimed = editor(QStringLiteral("today"));
    r = rows(Kind::reminder, *untimed);
    EXPECT_THAT(words(r), ::testing::ElementsAre("remind tomorrow 9am", "", "no reminder"));
    EXPECT_FALSE(r[1].divided);

    auto p2 = editor(QStringLiteral("p2"));
    r = rows(Kind::priority, *p2);
    EXPECT_THAT(titles(r), ::testing::ElementsAre("Priority 1", "Priority 2", "Priority 3", "No priority"));
    EXPECT_TRUE(r[1].current);
    EXPECT_EQ(r[0].color, Priority::p1);
    EXPECT_EQ(r[3].color, std::nullopt);

    auto ninety = editor(QStringLiteral("1h30"));
    r = rows(Kind::duration, *ninety);
    EXPECT_THAT(titles(r), ::testing::ElementsAre("15 min", "30 min", "45 min", "1 hr", "1 hr 30 min", "2 hr",
                                                  "No duration"));
    EXPECT_TRUE(r[4].current);
    auto forty = editor(QStringLiteral("40m"));
    r = rows(Kind::duration, *forty);
    EXPECT_FALSE(std::any_of(r.begin(), r.end(), [](const FieldChoice& c) { return c.current; }));

    r = rows(Kind::start, *untimed);
    EXPECT_EQ(r.last().action, (FieldChoice::Action{Action::remove, QString(), Kind::start}));
}

TEST_F(FieldChoiceTest, OverviewHintsFollowTheLabelsAndProjects) {
    auto e = editor(QString());
    QList<FieldChoice> r = rows(std::nullopt, *e);
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(r[2].detail, QStringLiteral("@label"));
    EXPECT_EQ(r[3].detail, QStringLiteral("#Inbox"));
    EXPECT_EQ(r[7].action.kind, Action::subtask);
    EXPECT_TRUE(r[7].divided);
}

TEST_F(FieldChoiceTest, DefaultHighlight) {
    auto e = editor(QStringLiteral("p2"));
    const QList<FieldChoice> priority = rows(Kind::priority, *e);
    EXPECT_EQ(FieldChoice::defaultHighlight(priority, QString()), 1);  // the current row
    auto none = editor(QString());
    const QList<FieldChoice> date = rows(Kind::date, *none);
    EXPECT_EQ(FieldChoice::defaultHighlight(date, QString()), 0);
    EXPECT_EQ(FieldChoice::defaultHighlight(date, QStringLiteral("tom")), 1);
    EXPECT_EQ(FieldChoice::defaultHighlight(date, QStringLiteral("ne mo")), 3);
    EXPECT_EQ(FieldChoice::defaultHighlight(date, QStringLiteral("zzz")), 0);
    // The current row repeats what was typed; the completing row wins, else it.
    auto typed = editor(QStringLiteral("tom"));
    const QList<FieldChoice> current = rows(Kind::date, *typed);
    ASSERT_EQ(current[0].action.words, QStringLiteral("tom"));
    EXPECT_EQ(current[FieldChoice::defaultHighlight(current, QStringLiteral("tom"))].action.words, "tomorrow");
    auto exact = editor(QStringLiteral("today"));
    const QList<FieldChoice> exactRows = rows(Kind::date, *exact);
    EXPECT_EQ(FieldChoice::defaultHighlight(exactRows, QStringLiteral("today")), 0);
}

}  // namespace
}  // namespace qiro
