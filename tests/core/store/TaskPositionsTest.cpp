// Task id -> position: the sorted array with its bucket directory and the hash
// of later additions must answer exactly like a plain hash filled in the same order.

#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/TaskPositions.h"

#include <gtest/gtest.h>

#include <random>

namespace qiro {
namespace {

TaskItem withId(const QUuid& id) {
    TaskFields f;
    f.id = id;
    return TaskItem(std::move(f));
}

QUuid randomId(std::mt19937& rng) {
    std::uniform_int_distribution<unsigned> byte(0, 255);
    return QUuid(rng(), static_cast<ushort>(rng()), static_cast<ushort>(rng()), static_cast<uchar>(byte(rng)),
                 static_cast<uchar>(byte(rng)), static_cast<uchar>(byte(rng)), static_cast<uchar>(byte(rng)),
                 static_cast<uchar>(byte(rng)), static_cast<uchar>(byte(rng)), static_cast<uchar>(byte(rng)),
                 static_cast<uchar>(byte(rng)));
}

// Ids that share their leading bits (hand-made or sequential ids) all fall in
// one bucket; the rest of the id must still tell them apart.
QUuid crowdedId(int n) { return QUuid(0, 0, 0, 0, 0, 0, 0, uchar(n >> 16), uchar(n >> 8), uchar(n), 1); }

void expectSame(const TaskPositions& positions, const QHash<QUuid, qsizetype>& expected,
                const QList<QUuid>& absent, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(positions.size(), expected.size());
    EXPECT_EQ(positions.toHash(), expected);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        ASSERT_EQ(positions.find(it.key()), std::optional<qsizetype>(it.value()));
    for (const QUuid& id : absent)
        EXPECT_FALSE(positions.find(id)) << qPrintable(id.toString());
}

TEST(TaskPositionsTest, AnswersLikeAHashAcrossBuildsAdditionsAndMerges) {
    struct Case {
        const char* name;
        int tasks;
        bool crowded;
    };
    for (const Case& c : {Case{"empty", 0, false}, Case{"one", 1, false}, Case{"three", 3, false},
                          Case{"many", 5000, false}, Case{"one bucket", 600, true}}) {
        std::mt19937 rng(43);
        auto makeId = [&, n = 0]() mutable { return c.crowded ? crowdedId(n++) : randomId(rng); };
        QList<TaskItem> tasks;
        QHash<QUuid, qsizetype> expected;
        for (int p = 0; p < c.tasks; ++p) {
            // Every seventh task repeats an earlier id: the later position wins.
            const QUuid id = p % 7 == 6 ? tasks.at(p / 2).id() : makeId();
            tasks.append(withId(id));
            expected.insert(id, p);
        }
        TaskPositions positions;
        positions.assign(tasks);
        const QList<QUuid> absent{makeId(), makeId(), QUuid()};
        expectSame(positions, expected, absent, c.name);

        // Appended tasks, some moving an id that is already filed, across
        // enough additions to merge the hash into the array more than once.
        const qsizetype base = tasks.size();
        for (int k = 0; k < 1500; ++k) {
            const QUuid id = (k % 5 == 4 && !tasks.isEmpty()) ? tasks.at(k % tasks.size()).id() : makeId();
            tasks.append(withId(id));
            positions.insert(id, base + k);
            expected.insert(id, base + k);
            if (k == 10 || k == 300 || k == 1499)
                expectSame(positions, expected, absent, c.name);
        }
    }
}

TEST(TaskPositionsTest, EqualityIgnoresHowThePositionsWereRecorded) {
    std::mt19937 rng(7);
    QList<TaskItem> tasks;
    for (int p = 0; p < 40; ++p)
        tasks.append(withId(randomId(rng)));
    TaskPositions built;
    built.assign(tasks);
    TaskPositions added;
    added.assign(tasks.mid(0, 10));
    for (qsizetype p = 10; p < tasks.size(); ++p)
        added.insert(tasks.at(p).id(), p);
    EXPECT_TRUE(built == added);
    added.insert(tasks.at(3).id(), 39);
    EXPECT_FALSE(built == added);
}

}  // namespace
}  // namespace qiro
