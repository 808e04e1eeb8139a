// The edits between two keyed lists: replayed in order on the old list they
// give the new one exactly (keys and contents), every position is valid when
// its edit comes, and a small change is a few edits (a moved row one move,
// not a shift of everything between).

#include "QiroCore/Foundation/ListEdits.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace qiro {
namespace {

struct Row {
    int key = 0;
    int content = 0;
    friend bool operator==(const Row&, const Row&) = default;
};

QList<int> keysOf(const QList<Row>& rows) {
    QList<int> keys;
    for (const Row& r : rows)
        keys << r.key;
    return keys;
}

QList<ListEdit> plan(const QList<Row>& from, const QList<Row>& to, ListEditLimits limits = {}) {
    return planListEdits(keysOf(from), keysOf(to), [&](qsizetype o, qsizetype n) { return from.at(o) == to.at(n); },
                         limits);
}

// Replays the edits as a view would; fails on a position out of range.
QList<Row> replay(QList<Row> rows, const QList<ListEdit>& edits, const QList<Row>& to) {
    for (const ListEdit& e : edits) {
        switch (e.kind) {
        case ListEdit::Kind::remove:
            EXPECT_TRUE(e.count > 0 && e.at >= 0 && e.at + e.count <= rows.size());
            rows.remove(e.at, e.count);
            break;
        case ListEdit::Kind::insert:
            EXPECT_TRUE(e.count > 0 && e.at >= 0 && e.at <= rows.size());
            for (qsizetype k = 0; k < e.count; ++k)
                rows.insert(e.at + k, to.at(e.source + k));
            break;
        case ListEdit::Kind::move:
            EXPECT_TRUE(e.from >= 0 && e.from < rows.size() && e.at >= 0 && e.at < rows.size() && e.from != e.at);
            rows.move(e.from, e.at);
            EXPECT_EQ(rows.at(e.at).key, to.at(e.source).key) << "a move lands its row where the new list has it";
            break;
        case ListEdit::Kind::change:
            EXPECT_TRUE(e.at >= 0 && e.at < rows.size());
            EXPECT_EQ(rows.at(e.at).key, to.at(e.source).key) << "a change names the row it changes";
            rows[e.at] = to.at(e.source);
            break;
        }
    }
    return rows;
}

QList<Row> numbered(int n) {
    QList<Row> rows;
    for (int i = 0; i < n; ++i)
        rows << Row{i, 0};
    return rows;
}

qsizetype countOf(const QList<ListEdit>& edits, ListEdit::Kind kind) {
    return std::count_if(edits.cbegin(), edits.cend(), [&](const ListEdit& e) { return e.kind == kind; });
}

TEST(ListEditsTest, EachKindOfChangeIsTheFewestEdits) {
    const QList<Row> old = numbered(1000);
    struct Case {
        const char* name;
        std::function<QList<Row>(QList<Row>)> change;
        qsizetype removes, inserts, moves, changes;
    };
    const QList<Case> cases = {
        {"nothing", [](QList<Row> r) { return r; }, 0, 0, 0, 0},
        {"one row's content", [](QList<Row> r) { r[500].content = 1; return r; }, 0, 0, 0, 1},
        {"a row inserted mid-list", [](QList<Row> r) { r.insert(400, Row{5000, 0}); return r; }, 0, 1, 0, 0},
        {"a run inserted mid-list",
         [](QList<Row> r) { for (int k = 0; k < 300; ++k) r.insert(400 + k, Row{5000 + k, 0}); return r; }, 0, 1, 0, 0},
        {"a run removed", [](QList<Row> r) { r.remove(100, 250); return r; }, 1, 0, 0, 0},
        {"a row moved down the list", [](QList<Row> r) { r.move(10, 900); return r; }, 0, 0, 1, 0},
        {"a row moved up the list and changed",
         [](QList<Row> r) { r.move(900, 10); r[10].content = 2; return r; }, 0, 0, 1, 1},
        {"two neighbours swapped", [](QList<Row> r) { r.swapItemsAt(3, 4); return r; }, 0, 0, 1, 0},
        {"first and last swapped", [](QList<Row> r) { r.swapItemsAt(0, 999); return r; }, 0, 0, 2, 0},
        {"every row gone", [](QList<Row>) { return QList<Row>{}; }, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Row> next = c.change(old);
        const QList<ListEdit> edits = plan(old, next);
        EXPECT_EQ(replay(old, edits, next), next);
        EXPECT_EQ(countOf(edits, ListEdit::Kind::remove), c.removes);
        EXPECT_EQ(countOf(edits, ListEdit::Kind::insert), c.inserts);
        EXPECT_EQ(countOf(edits, ListEdit::Kind::move), c.moves);
        EXPECT_EQ(countOf(edits, ListEdit::Kind::change), c.changes);
    }
}

TEST(ListEditsTest, RandomChangesReplayToTheNewList) {
    QRandomGenerator random(85);
    for (int round = 0; round < 400; ++round) {
        const int size = int(random.bounded(60));
        QList<Row> old;
        for (int i = 0; i < size; ++i)
            old << Row{int(random.bounded(40)), int(random.bounded(3))};  // repeated keys too
        QList<Row> next = old;
        const int steps = int(random.bounded(8));
        int fresh = 100;
        for (int s = 0; s < steps; ++s) {
            const int n = int(next.size());
            switch (random.bounded(5)) {
            case 0: next.insert(random.bounded(n + 1), Row{fresh++, 0}); break;
            case 1: if (n) next.remove(random.bounded(n)); break;
            case 2: if (n > 1) next.move(random.bounded(n), random.bounded(n)); break;
            case 3: if (n) next[random.bounded(n)].content += 1; break;
            case 4: std::shuffle(next.begin(), next.end(), std::mt19937(round)); break;
            }
        }
        const ListEditLimits limits{qsizetype(random.bounded(8)), qsizetype(random.bounded(40))};
        SCOPED_TRACE(round);
        const QList<ListEdit> edits = plan(old, next, limits);
        ASSERT_EQ(replay(old, edits, next), next);
        EXPECT_LE(countOf(edits, ListEdit::Kind::move), limits.maxMoves);
    }
}

TEST(ListEditsTest, PastTheLimitsTheChangedPartIsReplacedInTwoEdits) {
    QList<Row> old = numbered(5000);
    QList<Row> next = old;
    // A page of a different order: every row moves.
    std::reverse(next.begin() + 10, next.end() - 10);
    const QList<ListEdit> edits = plan(old, next);
    EXPECT_EQ(replay(old, edits, next), next);
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits.at(0), (ListEdit{ListEdit::Kind::remove, 10, 4980, 0, 0}));
    EXPECT_EQ(edits.at(1), (ListEdit{ListEdit::Kind::insert, 10, 4980, 0, 10}));

    // Every other row replaced: thousands of runs.
    next = old;
    for (int i = 0; i < 5000; i += 2)
        next[i].key += 100000;
    const QList<ListEdit> runs = plan(old, next);
    EXPECT_EQ(replay(old, runs, next), next);
    EXPECT_LE(runs.size(), 2);
}

}  // namespace
}  // namespace qiro
