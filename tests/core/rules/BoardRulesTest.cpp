#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/InsertionIndex.h"

#include "RulesTestSupport.h"

#include <cmath>

using namespace qiro;
using namespace rulestest;

namespace {

ProjectSection section(int n, double order) {
    return ProjectSection(uid(n), kProject, QStringLiteral("Section %1").arg(n), order, false);
}

TaskItem card(int n, double childOrder, std::optional<int> sectionN = std::nullopt) {
    TaskItem t = task(n);
    t.setChildOrder(childOrder);
    if (sectionN)
        t.setSectionID(uid(*sectionN));
    return t;
}

QHash<QUuid, QRectF> framesOf(const QList<std::pair<int, double>>& tops) {
    QHash<QUuid, QRectF> frames;
    for (const auto& [n, top] : tops)
        frames.insert(uid(n), QRectF(0, top, 200, 40));  // midpoints at top + 20
    return frames;
}

}  // namespace

TEST(BoardRules, EmptySectionListGivesAnEmptyMap) {
    EXPECT_TRUE(BoardRules::sectionColumns({}, {card(1, 0)}).isEmpty());
}

TEST(BoardRules, WithoutPlaceholderStrayTasksGoToTheFirstSectionInOrder) {
    // Sections 30 and 20 tie on order; 20 has the smaller id text.
    const QList<ProjectSection> sections{section(10, 2), section(30, 1), section(20, 1)};
    TaskItem otherProject = card(5, 0);
    otherProject.setProjectID(uid(901));
    TaskItem subtask = card(6, 0, 10);
    subtask.setParentID(uid(1));
    const QList<TaskItem> tasks{card(1, 3, 10), card(2, 1), card(3, 2, 77), otherProject, subtask};

    const auto columns = BoardRules::sectionColumns(sections, tasks);
    EXPECT_EQ(columns.size(), 3);
    EXPECT_EQ(ids(columns.value(uid(20))), uids({2, 3}));
    EXPECT_EQ(ids(columns.value(uid(10))), uids({1}));
    EXPECT_TRUE(columns.contains(uid(30)));
    EXPECT_TRUE(columns.value(uid(30)).isEmpty());
}

TEST(BoardRules, WithPlaceholderStrayTasksGoToItsColumn) {
    const QList<ProjectSection> sections{ProjectSection::noSectionPlaceholder(kProject), section(10, -5)};
    const auto columns = BoardRules::sectionColumns(sections, {card(1, 0), card(2, 0, 55), card(3, 0, 10)});
    EXPECT_EQ(ids(columns.value(kProject)), uids({1, 2}));
    EXPECT_EQ(ids(columns.value(uid(10))), uids({3}));
}

TEST(BoardRules, CardsTieOnChildOrderByIDText) {
    const QList<ProjectSection> sections{section(10, 0)};
    const QList<TaskItem> cards{card(12, 1, 10), card(3, 1, 10), card(7, 0.5, 10), card(20, 1, 10)};
    EXPECT_EQ(ids(BoardRules::columnTasks(uid(10), sections, cards)), uids({7, 3, 12, 20}));
    EXPECT_TRUE(BoardRules::columnTasks(uid(99), sections, cards).isEmpty());
}

TEST(BoardRules, SectionOrderTiesByIDTextWithDigitsBeforeLetters) {
    const QUuid digits = QUuid::fromString(QStringLiteral("90000000-0000-4000-8000-000000000000"));
    const QUuid letters = QUuid::fromString(QStringLiteral("A0000000-0000-4000-8000-000000000000"));
    ProjectSection a(letters, kProject, QStringLiteral("A"), 1, false);
    ProjectSection b(digits, kProject, QStringLiteral("B"), 1, false);
    const QList<ProjectSection> ordered = BoardRules::orderedSections({a, section(1, 2), b, section(2, 0)});
    QList<QUuid> order;
    for (const ProjectSection& s : ordered)
        order.append(s.id);
    EXPECT_EQ(order, (QList<QUuid>{uid(2), digits, letters, uid(1)}));
}

TEST(BoardRules, LandingIndex) {
    const QList<TaskItem> column{card(1, 0), card(2, 1), card(3, 2)};
    const auto frames = framesOf({{1, 0}, {2, 50}, {3, 100}});
    const struct {
        const char* name;
        QList<TaskItem> cards;
        std::optional<QUuid> dragging;
        QHash<QUuid, QRectF> frames;
        double y;
        std::int64_t expected;
    } cases[] = {
        {"empty column", {}, std::nullopt, {}, 10, 0},
        {"above the first midpoint", column, std::nullopt, frames, 5, 0},
        {"between first and second", column, std::nullopt, frames, 40, 1},
        {"below every card", column, std::nullopt, frames, 500, 3},
        {"below every card while dragging one of them", column, uid(2), frames, 500, 2},
        {"middle card dragged, pointer between its neighbours", column, uid(2), frames, 90, 1},
        {"unframed cards before the first framed one lie above", column, std::nullopt, framesOf({{3, 100}}), 90, 2},
        {"an unframed card after a framed one ends the scan", column, std::nullopt, framesOf({{1, 0}}), 500, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardRules::landingIndex(c.cards, c.dragging, c.frames, c.y), c.expected) << c.name;
}

TEST(BoardRules, AutoscrollSpeed) {
    const struct {
        double position, expected;
    } cases[] = {{0, -14}, {24, -7}, {48, 0}, {300, 0}, {576, 7}, {600, 14}, {700, 14}, {-10, -14}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BoardRules::autoscrollSpeed(c.position, 0, 600, 48, 14), c.expected) << c.position;
    // A view shorter than two zones: the start zone is tested first.
    EXPECT_LT(BoardRules::autoscrollSpeed(40, 0, 60, 48, 14), 0);
}

TEST(BoardRules, RecentSplitUsesMondayWeeksWhateverTheFirstWeekday) {
    // Now is Sunday 16 March 2025: this week began Monday 10 March, last week on 3 March.
    const Instant now = at(2025, 3, 16, 15, 0);
    auto done = [](int n, std::optional<Instant> when) {
        TaskItem t = task(n);
        t.setCompletedAt(when);
        return t;
    };
    const QList<TaskItem> tasks{done(1, {}), done(2, {}), done(3, {}), done(4, {}), done(5, {}),
                                done(6, at(2025, 3, 3)),    // exactly the start of last week
                                done(7, at(2025, 3, 10)),   // exactly the start of this week
                                done(8, std::nullopt),      // no completion time: counts as now
                                done(9, at(2025, 3, 2, 23, 59)),
                                done(10, at(2025, 3, 9, 23, 59))};
    for (int firstWeekday : {1, 2}) {
        SCOPED_TRACE(firstWeekday);
        const auto split = BoardRules::recentSplit(tasks, now, berlin(firstWeekday));
        EXPECT_EQ(ids(split.recent), uids({1, 2, 3, 4, 5}));
        EXPECT_EQ(ids(split.lastWeek), uids({6, 10}));
        EXPECT_EQ(ids(split.earlier), uids({7, 8, 9}));
    }
    const auto few = BoardRules::recentSplit(tasks.mid(0, 4), now, berlin());
    EXPECT_EQ(few.recent.size(), 4);
    EXPECT_TRUE(few.lastWeek.isEmpty());
    EXPECT_TRUE(few.earlier.isEmpty());

    // On a Monday the week starts that very day.
    const auto monday = BoardRules::recentSplit(tasks, at(2025, 3, 10, 0, 0), berlin());
    EXPECT_EQ(ids(monday.lastWeek), uids({6, 10}));
}

TEST(PageViewRules, InsertionIndexMapsAShownPositionIntoTheFullOrder) {
    const QList<QUuid> order = uids({1, 2, 3, 4, 5});  // A B C D E
    const struct {
        const char* name;
        QList<QUuid> shown;
        std::int64_t position;
        QList<QUuid> order;
        std::int64_t expected;
    } cases[] = {
        {"nothing shown", {}, 3, order, 5},
        {"before B", uids({2, 4}), 0, order, 1},
        {"before D", uids({2, 4}), 1, order, 3},
        {"after the last shown", uids({2, 4}), 2, order, 4},
        {"far past the end", uids({2, 4}), 40, order, 4},
        {"negative counts as 0", uids({2, 4}), -3, order, 1},
        {"shown id missing falls back after the last", uids({99, 4}), 0, order, 4},
        {"last shown missing, drop at the end", uids({2, 99}), 2, order, 5},
        {"empty order", uids({2}), 0, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageViewRules::insertionIndex(c.shown, c.position, c.order), c.expected) << c.name;
}
