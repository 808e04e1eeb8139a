// Typed lines and what the parser makes of them: the title, the fields and a
// token for every recognised phrase. Now is Wednesday 12 March 2025, 15:00.

#include "QuickAddTestSupport.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;
using Mode = QuickAddMode;

struct ExpectedToken {
    Kind kind;
    QString covers;  // the text the token's range covers
};

struct LineCase {
    const char* name;
    QString line;
    Mode mode = Mode::task;
    QString content = {};
    std::optional<QString> projectName = {};
    std::optional<QString> sectionName = {};
    QStringList labels = {};
    std::optional<Priority> priority = {};
    std::optional<Due> due = {};
    QList<Reminder::Kind> reminders = {};
    std::optional<Instant> startDate = {};
    std::optional<std::int64_t> duration = {};
    QList<ExpectedToken> tokens = {};
    bool explicitNoDate = false;
    bool explicitNoReminder = false;
};

class QuickAddLines : public ::testing::Test {
protected:
    QuickAddWorld world;
    const QStringList projects{QStringLiteral("Home"), QStringLiteral("Side"), QStringLiteral("Side Project"),
                               QStringLiteral("Café"), QStringLiteral("   ")};
    const QuickAddParser::SectionTable sections{
        {QStringLiteral("home"), {QStringLiteral("Calls"), QStringLiteral("Back log")}},
        {QStringLiteral("inbox"), {QStringLiteral("Backlog")}},
    };

    Due due(Instant date, bool hasTime, const char* string, bool recurring = false) const {
        return Due(date, hasTime, QString::fromUtf8(string), recurring);
    }

    void check(const LineCase& c) {
        SCOPED_TRACE(c.name);
        const QuickAddResult r =
            world.parser.parse(c.line, projects, world.now, sections, QStringLiteral("Inbox"), c.mode, {}, false);
        EXPECT_EQ(r.content, c.content);
        EXPECT_EQ(r.projectName, c.projectName);
        EXPECT_EQ(r.sectionName, c.sectionName);
        EXPECT_EQ(r.labels, c.labels);
        EXPECT_EQ(r.priority, c.priority);
        EXPECT_EQ(r.due, c.due);
        EXPECT_EQ(r.reminders, c.reminders);
        EXPECT_EQ(r.startDate, c.startDate);
        EXPECT_EQ(r.duration, c.duration);
        EXPECT_EQ(r.explicitNoDate, c.explicitNoDate);
        EXPECT_EQ(r.explicitNoReminder, c.explicitNoReminder);
        ASSERT_EQ(r.tokens.size(), c.tokens.size()) << ::testing::PrintToString(r.tokens);
        for (qsizetype i = 0; i < r.tokens.size(); ++i) {
            EXPECT_EQ(r.tokens[i].kind, c.tokens[i].kind) << "token " << i;
            EXPECT_EQ(c.line.mid(r.tokens[i].range.start, r.tokens[i].range.length()), c.tokens[i].covers)
                << "token " << i;
        }
    }
};

TEST_F(QuickAddLines, Table) {
    const Instant sunday6pm = world.at(2025, 3, 16, 18);
    const LineCase cases[] = {
        {.name = "every kind of field at once",
         .line = QStringLiteral("Call Dad sunday 6pm p2 #Home /Calls @errand remind 1h before for 90 min"),
         .content = QStringLiteral("Call Dad"),
         .projectName = QStringLiteral("Home"),
         .sectionName = QStringLiteral("Calls"),
         .labels = {QStringLiteral("errand")},
         .priority = Priority::p2,
         .due = due(sunday6pm, true, "sunday 6pm"),
         .reminders = {Reminder::Kind::relative(60)},
         .duration = 90,
         .tokens = {{Kind::date, QStringLiteral("sunday 6pm")},
                    {Kind::priority, QStringLiteral("p2")},
                    {Kind::project, QStringLiteral("#Home")},
                    {Kind::section, QStringLiteral("/Calls")},
                    {Kind::label, QStringLiteral("@errand")},
                    {Kind::reminder, QStringLiteral("remind 1h before")},
                    {Kind::duration, QStringLiteral("for 90 min")}}},
        {.name = "bang reminder",
         .line = QStringLiteral("Call Dad sunday 6pm p2 #Home @errand !30 min before for 90 min"),
         .content = QStringLiteral("Call Dad"),
         .projectName = QStringLiteral("Home"),
         .labels = {QStringLiteral("errand")},
         .priority = Priority::p2,
         .due = due(sunday6pm, true, "sunday 6pm"),
         .reminders = {Reminder::Kind::relative(30)},
         .duration = 90,
         .tokens = {{Kind::date, QStringLiteral("sunday 6pm")},
                    {Kind::priority, QStringLiteral("p2")},
                    {Kind::project, QStringLiteral("#Home")},
                    {Kind::label, QStringLiteral("@errand")},
                    {Kind::reminder, QStringLiteral("!30 min before")},
                    {Kind::duration, QStringLiteral("for 90 min")}}},
        {.name = "empty line", .line = QString(), .content = QString()},
        {.name = "white space is collapsed",
         .line = QStringLiteral("  Buy\tmilk  "),
         .content = QStringLiteral("Buy milk")},
        {.name = "project of two words, longest name first",
         .line = QStringLiteral("Plan #side project"),
         .content = QStringLiteral("Plan"),
         .projectName = QStringLiteral("Side Project"),
         .tokens = {{Kind::project, QStringLiteral("#side project")}}},
        {.name = "unknown project in task mode",
         .line = QStringLiteral("Fix #garage"),
         .content = QStringLiteral("Fix"),
         .projectName = QStringLiteral("garage"),
         .tokens = {{Kind::project, QStringLiteral("#garage")}}},
        {.name = "unknown project in fields mode",
         .line = QStringLiteral("#garage"),
         .mode = Mode::fields,
         .content = QStringLiteral("#garage")},
        {.name = "project without a letter",
         .line = QStringLiteral("Room #123"),
         .content = QStringLiteral("Room #123")},
        {.name = "project named in composed form",
         .line = QString::fromUtf8("Meet #cafe\u0301"),
         .content = QStringLiteral("Meet"),
         .projectName = QString::fromUtf8("Café"),
         .tokens = {{Kind::project, QString::fromUtf8("#cafe\u0301")}}},
        {.name = "later project word wins",
         .line = QStringLiteral("#Home x #Side"),
         .content = QStringLiteral("x"),
         .projectName = QStringLiteral("Side"),
         .tokens = {{Kind::project, QStringLiteral("#Home")}, {Kind::project, QStringLiteral("#Side")}}},
        {.name = "section of the default project",
         .line = QStringLiteral("Sort /backlog"),
         .content = QStringLiteral("Sort"),
         .sectionName = QStringLiteral("Backlog"),
         .tokens = {{Kind::section, QStringLiteral("/backlog")}}},
        {.name = "section of two words in the named project",
         .line = QStringLiteral("Sort #Home /back log"),
         .content = QStringLiteral("Sort"),
         .projectName = QStringLiteral("Home"),
         .sectionName = QStringLiteral("Back log"),
         .tokens = {{Kind::project, QStringLiteral("#Home")}, {Kind::section, QStringLiteral("/back log")}}},
        {.name = "unknown section stays",
         .line = QStringLiteral("Sort #Home /Backlog"),
         .content = QStringLiteral("Sort /Backlog"),
         .projectName = QStringLiteral("Home"),
         .tokens = {{Kind::project, QStringLiteral("#Home")}}},
        {.name = "repeated label",
         .line = QStringLiteral("@a @a"),
         .labels = {QStringLiteral("a")},
         .tokens = {{Kind::label, QStringLiteral("@a")}, {Kind::label, QStringLiteral("@a")}}},
        {.name = "labels differing in case",
         .line = QStringLiteral("@A @a"),
         .labels = {QStringLiteral("A"), QStringLiteral("a")},
         .tokens = {{Kind::label, QStringLiteral("@A")}, {Kind::label, QStringLiteral("@a")}}},
        {.name = "priority words",
         .line = QStringLiteral("Pay P1 !!3 rent"),
         .content = QStringLiteral("Pay rent"),
         .priority = Priority::p3,
         .tokens = {{Kind::priority, QStringLiteral("P1")}, {Kind::priority, QStringLiteral("!!3")}}},
        {.name = "p5 is a word",
         .line = QStringLiteral("p5 p0 !!5"),
         .content = QStringLiteral("p5 p0 !!5")},
        {.name = "no date keeps the date words",
         .line = QStringLiteral("no date tomorrow"),
         .content = QStringLiteral("tomorrow"),
         .tokens = {{Kind::date, QStringLiteral("no date")}},
         .explicitNoDate = true},
        {.name = "no due date",
         .line = QStringLiteral("Read No Due Date"),
         .content = QStringLiteral("Read"),
         .tokens = {{Kind::date, QStringLiteral("No Due Date")}},
         .explicitNoDate = true},
        {.name = "no reminders and a reminder",
         .line = QStringLiteral("no reminders remind 1h before"),
         .reminders = {Reminder::Kind::relative(60)},
         .tokens = {{Kind::reminder, QStringLiteral("no reminders")},
                    {Kind::reminder, QStringLiteral("remind 1h before")}},
         .explicitNoReminder = true},
        {.name = "no followed by other words",
         .line = QStringLiteral("no milk"),
         .content = QStringLiteral("no milk")},
        {.name = "reminder phrases in order without repeats",
         .line = QStringLiteral("Pack remind at time remind 1d before remind at the time"),
         .content = QStringLiteral("Pack"),
         .reminders = {Reminder::Kind::relative(0), Reminder::Kind::relative(1440)},
         .tokens = {{Kind::reminder, QStringLiteral("remind at time")},
                    {Kind::reminder, QStringLiteral("remind 1d before")},
                    {Kind::reminder, QStringLiteral("remind at the time")}}},
        {.name = "time-only reminder lands on the due day",
         .line = QStringLiteral("Taxes friday remind at 5pm"),
         .content = QStringLiteral("Taxes"),
         .due = due(world.at(2025, 3, 14), false, "friday"),
         .reminders = {Reminder::Kind::absolute(world.at(2025, 3, 14, 17))},
         .tokens = {{Kind::date, QStringLiteral("friday")}, {Kind::reminder, QStringLiteral("remind at 5pm")}}},
        {.name = "reminder with its own day keeps it",
         .line = QStringLiteral("Taxes friday remind tomorrow 5pm"),
         .content = QStringLiteral("Taxes"),
         .due = due(world.at(2025, 3, 14), false, "friday"),
         .reminders = {Reminder::Kind::absolute(world.at(2025, 3, 13, 17))},
         .tokens = {{Kind::date, QStringLiteral("friday")},
                    {Kind::reminder, QStringLiteral("remind tomorrow 5pm")}}},
        {.name = "repeats are judged on the due day",
         .line = QStringLiteral("Taxes friday remind 5pm remind fri 5pm"),
         .content = QStringLiteral("Taxes"),
         .due = due(world.at(2025, 3, 14), false, "friday"),
         .reminders = {Reminder::Kind::absolute(world.at(2025, 3, 14, 17))},
         .tokens = {{Kind::date, QStringLiteral("friday")},
                    {Kind::reminder, QStringLiteral("remind 5pm")},
                    {Kind::reminder, QStringLiteral("remind fri 5pm")}}},
        // Regression: both read as tomorrow 17:00 before the first moved to
        // the due day, and the second was dropped as a repeat.
        {.name = "a time and the same time tomorrow are two reminders",
         .line = QStringLiteral("Taxes mar 20 remind 5pm remind tomorrow 5pm"),
         .content = QStringLiteral("Taxes"),
         .due = due(world.at(2025, 3, 20), false, "mar 20"),
         .reminders = {Reminder::Kind::absolute(world.at(2025, 3, 20, 17)),
                       Reminder::Kind::absolute(world.at(2025, 3, 13, 17))},
         .tokens = {{Kind::date, QStringLiteral("mar 20")},
                    {Kind::reminder, QStringLiteral("remind 5pm")},
                    {Kind::reminder, QStringLiteral("remind tomorrow 5pm")}}},
        {.name = "remind with nothing readable",
         .line = QStringLiteral("remind 30m"),
         .content = QStringLiteral("remind 30m")},
        {.name = "bang word that reads as nothing",
         .line = QStringLiteral("Wow !foo"),
         .content = QStringLiteral("Wow !foo")},
        {.name = "bang alone as keyword",
         .line = QStringLiteral("Call ! tomorrow"),
         .content = QStringLiteral("Call"),
         .reminders = {Reminder::Kind::absolute(world.at(2025, 3, 13, 9))},
         .tokens = {{Kind::reminder, QStringLiteral("! tomorrow")}}},
        {.name = "start date",
         .line = QStringLiteral("Trip starts mon due fri"),
         .content = QStringLiteral("Trip due"),
         .due = due(world.at(2025, 3, 14), false, "fri"),
         .startDate = world.at(2025, 3, 17),
         .tokens = {{Kind::start, QStringLiteral("starts mon")}, {Kind::date, QStringLiteral("fri")}}},
        {.name = "starts of a recurrence belongs to the due date",
         .line = QStringLiteral("Gym every monday starts tomorrow"),
         .content = QStringLiteral("Gym"),
         .due = due(world.at(2025, 3, 17), false, "every monday starts tomorrow", true),
         .tokens = {{Kind::date, QStringLiteral("every monday starts tomorrow")}}},
        {.name = "longest window wins",
         .line = QStringLiteral("Meet tomorrow or next friday 9am"),
         .content = QStringLiteral("Meet tomorrow or"),
         .due = due(world.at(2025, 3, 21, 9), true, "next friday 9am"),
         .tokens = {{Kind::date, QStringLiteral("next friday 9am")}}},
        {.name = "of equal windows the later wins",
         .line = QStringLiteral("tomorrow or friday"),
         .content = QStringLiteral("tomorrow or"),
         .due = due(world.at(2025, 3, 14), false, "friday"),
         .tokens = {{Kind::date, QStringLiteral("friday")}}},
        {.name = "due text keeps case and spacing",
         .line = QStringLiteral("Call  Tomorrow   5PM"),
         .content = QStringLiteral("Call"),
         .due = due(world.at(2025, 3, 13, 17), true, "Tomorrow   5PM"),
         .tokens = {{Kind::date, QStringLiteral("Tomorrow   5PM")}}},
        {.name = "ambiguous words alone stay in the title",
         .line = QStringLiteral("Sun may march"),
         .content = QStringLiteral("Sun may march")},
        {.name = "ambiguous word with a day",
         .line = QStringLiteral("Party may 5"),
         .content = QStringLiteral("Party"),
         .due = due(world.at(2025, 5, 5), false, "may 5"),
         .tokens = {{Kind::date, QStringLiteral("may 5")}}},
        {.name = "bare numbers are no dates",
         .line = QStringLiteral("Buy 2024 stamps"),
         .content = QStringLiteral("Buy 2024 stamps")},
        {.name = "Jun inside a line is a name",
         .line = QStringLiteral("Meet Jun today"),
         .content = QStringLiteral("Meet Jun"),
         .due = due(world.at(2025, 3, 12), false, "today"),
         .tokens = {{Kind::date, QStringLiteral("today")}}},
        {.name = "Jun as the last word is June",
         .line = QStringLiteral("Meet Jun"),
         .content = QStringLiteral("Meet"),
         .due = due(world.at(2025, 6, 1), false, "Jun"),
         .tokens = {{Kind::date, QStringLiteral("Jun")}}},
        {.name = "Jun inside a field line is June",
         .line = QStringLiteral("Jun p2"),
         .mode = Mode::fields,
         .priority = Priority::p2,
         .due = due(world.at(2025, 6, 1), false, "Jun"),
         .tokens = {{Kind::date, QStringLiteral("Jun")}, {Kind::priority, QStringLiteral("p2")}}},
        {.name = "recurring due",
         .line = QStringLiteral("Water plants every other day"),
         .content = QStringLiteral("Water plants"),
         .due = due(world.at(2025, 3, 12), false, "every other day", true),
         .tokens = {{Kind::date, QStringLiteral("every other day")}}},
        {.name = "number and unit need for in task mode",
         .line = QStringLiteral("Run 90 min"),
         .content = QStringLiteral("Run 90 min")},
        {.name = "one-word duration",
         .line = QStringLiteral("Run 90m"),
         .content = QStringLiteral("Run"),
         .duration = 90,
         .tokens = {{Kind::duration, QStringLiteral("90m")}}},
        {.name = "later duration wins",
         .line = QStringLiteral("Run 1h30 for 2 hours"),
         .content = QStringLiteral("Run"),
         .duration = 120,
         .tokens = {{Kind::duration, QStringLiteral("1h30")}, {Kind::duration, QStringLiteral("for 2 hours")}}},
        {.name = "for without a duration stays",
         .line = QStringLiteral("Gift for mom"),
         .content = QStringLiteral("Gift for mom")},
        {.name = "number and unit in fields mode",
         .line = QStringLiteral("for 90 min"),
         .mode = Mode::fields,
         .content = QStringLiteral("for"),
         .duration = 90,
         .tokens = {{Kind::duration, QStringLiteral("90 min")}}},
        {.name = "days are no duration but a date",
         .line = QStringLiteral("Hike for 3d"),
         .content = QStringLiteral("Hike for"),
         .due = due(world.at(2025, 3, 15), false, "3d"),
         .tokens = {{Kind::date, QStringLiteral("3d")}}},
        {.name = "field line",
         .line = QStringLiteral("tomorrow 9am p1 @errand remind 30m before 1h30"),
         .mode = Mode::fields,
         .labels = {QStringLiteral("errand")},
         .priority = Priority::p1,
         .due = due(world.at(2025, 3, 13, 9), true, "tomorrow 9am"),
         .reminders = {Reminder::Kind::relative(30)},
         .duration = 90,
         .tokens = {{Kind::date, QStringLiteral("tomorrow 9am")},
                    {Kind::priority, QStringLiteral("p1")},
                    {Kind::label, QStringLiteral("@errand")},
                    {Kind::reminder, QStringLiteral("remind 30m before")},
                    {Kind::duration, QStringLiteral("1h30")}}},
        {.name = "lone symbols stay",
         .line = QStringLiteral("# @ / ! p !! #  @"),
         .content = QStringLiteral("# @ / ! p !! # @")},
    };
    for (const LineCase& c : cases) check(c);
}

TEST_F(QuickAddLines, ProjectNamesOfOnlySpacesNeverMatch) {
    const auto r = world.parse(QStringLiteral("#x"), Mode::fields, {QStringLiteral(" "), QString()});
    EXPECT_EQ(r.content, QStringLiteral("#x"));
    EXPECT_FALSE(r.projectName);
}

TEST_F(QuickAddLines, LiteralRangesKeepWordsInTheTitle) {
    const QString line = QStringLiteral("Call tomorrow p1");
    // Any overlap with a word keeps it, even a single code unit.
    const auto r = world.parse(line, Mode::task, {}, {}, std::nullopt, {TextRange{6, 7}});
    EXPECT_EQ(r.content, QStringLiteral("Call tomorrow"));
    EXPECT_FALSE(r.due);
    EXPECT_EQ(r.priority, Priority::p1);
    // A range that only touches the word does not.
    const auto touching = world.parse(line, Mode::task, {}, {}, std::nullopt, {TextRange{0, 5}});
    EXPECT_TRUE(touching.due);
    // The whole line kept as text.
    const auto whole = world.parse(line, Mode::task, {}, {}, std::nullopt, {TextRange{0, line.size()}});
    EXPECT_EQ(whole.content, line);
    EXPECT_TRUE(whole.tokens.isEmpty());
}

TEST_F(QuickAddLines, FixedScheduleKeepsDateStartAndDurationWords) {
    const QString line = QStringLiteral("Lunch tomorrow 1pm for 30 min starts mon no date p2 @food 45m");
    const auto r = world.parse(line, Mode::task, {}, {}, std::nullopt, {}, true);
    EXPECT_EQ(r.content, QStringLiteral("Lunch tomorrow 1pm for 30 min starts mon no date 45m"));
    EXPECT_FALSE(r.due);
    EXPECT_FALSE(r.startDate);
    EXPECT_FALSE(r.duration);
    EXPECT_FALSE(r.explicitNoDate);
    EXPECT_EQ(r.priority, Priority::p2);
    EXPECT_EQ(r.labels, QStringList{QStringLiteral("food")});
    for (const auto& t : r.tokens)
        EXPECT_TRUE(t.kind != Kind::date && t.kind != Kind::start && t.kind != Kind::duration) << t.kind;
}

TEST_F(QuickAddLines, TokenRangesAreUtf16OffsetsAroundEmojiAndMarks) {
    // "🎉" is two UTF-16 units; "é" here is "e" and a combining accent.
    const QString line = QString::fromUtf8("🎉 Cafe\u0301 tomorrow @🏠 #🎉x !!1");
    const auto r = world.parse(line);
    EXPECT_EQ(r.content, QString::fromUtf8("🎉 Cafe\u0301"));
    ASSERT_EQ(r.tokens.size(), 4);
    EXPECT_EQ(r.tokens[0].kind, Kind::date);
    EXPECT_EQ(r.tokens[0].range, (TextRange{9, 17}));
    EXPECT_EQ(r.tokens[1].kind, Kind::label);
    EXPECT_EQ(r.tokens[1].range, (TextRange{18, 21}));
    EXPECT_EQ(r.labels, QStringList{QString::fromUtf8("🏠")});
    EXPECT_EQ(r.tokens[2].kind, Kind::project);
    EXPECT_EQ(r.tokens[2].range, (TextRange{22, 26}));
    EXPECT_EQ(r.projectName, QString::fromUtf8("🎉x"));
    EXPECT_EQ(r.tokens[3].kind, Kind::priority);
    EXPECT_EQ(r.tokens[3].range, (TextRange{27, 30}));
}

TEST_F(QuickAddLines, MarkersCountCharactersNotCodeUnits) {
    // "@" with a combining mark is one character: no label. "#" followed by an
    // emoji is two characters but names no letter: no project.
    const QString line = QString::fromUtf8("@\u0301 #🎉 /\u0301 !\u0301");
    const auto r = world.parse(line, Mode::task, {}, {}, QStringLiteral("Inbox"));
    EXPECT_EQ(r.content, line);
    EXPECT_TRUE(r.tokens.isEmpty());
    // The keycap "#️⃣" is one character that is not "#".
    const auto keycap = world.parse(QString::fromUtf8("#️⃣home"));
    EXPECT_FALSE(keycap.projectName);
    // "@" and a flag (two code points, one character) is a label.
    const auto flag = world.parse(QString::fromUtf8("@🇩🇪"));
    EXPECT_EQ(flag.labels, QStringList{QString::fromUtf8("🇩🇪")});
}

TEST_F(QuickAddLines, WordsSplitAtUnicodeWhiteSpaceOnly) {
    const QString line = QString::fromUtf8("a\u00A0b\u2003c\u3000d\u2028e\u200Bf");
    const auto words = QuickAddParser::words(line);
    QStringList texts;
    for (const auto& w : words) texts.append(w.text);
    // U+200B (zero width space) is not white space.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                  QStringLiteral("d"), QString::fromUtf8("e\u200Bf")}));
    for (const auto& w : words) EXPECT_EQ(line.mid(w.range.start, w.range.length()), w.text);
}

TEST_F(QuickAddLines, ResultEqualityAndHash) {
    const QString line = QStringLiteral("Call tomorrow p1 @x");
    const auto a = world.parse(line);
    const auto b = world.parse(line);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    auto moved = a;
    moved.tokens[0].range.end += 1;
    EXPECT_NE(a, moved) << "a token's range counts";
    EXPECT_NE(qHash(a), qHash(moved));

    auto composed = a;
    composed.content = QString::fromUtf8("Caf\u00e9");
    auto decomposed = a;
    decomposed.content = QString::fromUtf8("Cafe\u0301");
    EXPECT_EQ(composed, decomposed) << "text compares by canonical equivalence";
    EXPECT_EQ(qHash(composed), qHash(decomposed));

    auto other = a;
    other.explicitNoReminder = true;
    EXPECT_NE(a, other);
}

TEST(QuickAddPriority, Words) {
    EXPECT_EQ(QuickAddParser::priority(u"p1"), Priority::p1);
    EXPECT_EQ(QuickAddParser::priority(u"!!4"), Priority::p4);
    EXPECT_EQ(QuickAddParser::priority(u"P1"), std::nullopt) << "callers pass lower case";
    EXPECT_EQ(QuickAddParser::priority(u"p5"), std::nullopt);
    EXPECT_EQ(QuickAddParser::priority(u"!1"), std::nullopt);
    EXPECT_EQ(QuickAddParser::priority(u"p11"), std::nullopt);
}

}  // namespace
}  // namespace qiro
