// The conversation records: JSON round trips, required and optional keys, the
// waiting change's outcome rules, the turn spend account and the day keys.

#include "QiroCore/Assistant/TalkArchive.h"
#include "QiroCore/Assistant/TalkAgentUndo.h"
#include "QiroCore/Assistant/TalkDayKey.h"
#include "QiroCore/Assistant/TalkTurnSpend.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "support/TalkStoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace qiro {
namespace {

using talktest::failureOf;

TalkMessage asking(const QUuid& pendingID, bool pick = false) {
    TalkMessage m = TalkMessage::reply(QStringLiteral("Delete 4 tasks?"));
    if (pick)
        m.pick = pendingID;
    else
        m.confirmation = pendingID;
    return m;
}

TEST(TalkRecords, ANewArchiveWritesOnlyItsRequiredKeysAndReadsBack) {
    const TalkArchive fresh(Instant{800'000'000.25});
    const Json json = fresh.toJson();
    EXPECT_EQ(json.size(), 4u) << writeJson(json);
    for (const char* key : {"lastResult", "pending", "timeZone", "taskChatProposals", "taskToolPending",
                            "taskToolReferences"})
        EXPECT_FALSE(json.contains(key)) << key;
    EXPECT_DOUBLE_EQ(json["firstUse"].get<double>(), 800'000'000.25);
    const TalkArchive back = TalkArchive::fromJson(parseJson(fresh.encode().toStdString()));
    EXPECT_DOUBLE_EQ(back.firstUse.secondsSince2001, 800'000'000.25);
    EXPECT_FALSE(back.usedAdd);
    EXPECT_FALSE(back.pending());
}

TEST(TalkRecords, EveryFieldSurvivesARoundTrip) {
    TalkArchive archive(Instant{1'000});
    archive.usedAdd = true;
    archive.lastResult = QList<QUuid>{QUuid::createUuid()};
    archive.timeZone = QStringLiteral("Europe/Berlin");
    TalkPending pending;
    pending.confirmation = false;
    archive.setPending(pending);
    archive.taskToolPending = QMap<QUuid, TalkPending>{{QUuid::createUuid(), TalkPending()}};
    archive.taskToolReferences =
        QMap<QUuid, TaskToolReference>{{QUuid::createUuid(), TaskToolReference{QUuid::createUuid(), {QUuid::createUuid()}, true}}};
    TalkMessage m = TalkMessage::reply(QStringLiteral("Done \u2014 two tasks"));
    m.tasks = {QUuid::createUuid()};
    m.chips = m.tasks;
    m.resultKind = QStringLiteral("outcome");
    m.displayLimit = 0;
    m.confirmation = pending.id;
    m.outcome = QStringLiteral("Confirmed");
    m.field = TalkIntent::Field::due;
    m.deleted = QList<TaskItem>{};
    archive.messages = {TalkMessage::fromOwner(QStringLiteral("hi")), m};
    archive.commands = {TalkCommand{QUuid::createUuid(), QStringLiteral("plan"), QStringLiteral("plan my day")}};

    const TalkArchive back = TalkArchive::fromJson(parseJson(archive.encode().toStdString()));
    EXPECT_EQ(back.toJson(), archive.toJson());
    ASSERT_EQ(back.messages.size(), 2);
    EXPECT_EQ(back.messages[1].displayLimit, 0) << "a displayLimit of 0 is written and read";
    EXPECT_EQ(back.messages[1].field, TalkIntent::Field::due);
    EXPECT_EQ(back.commands, archive.commands);
    EXPECT_EQ(back.pending()->id, pending.id);
}

TEST(TalkRecords, OptionalKeysAreLeftOutAndRequiredOnesMustBeThere) {
    const TalkMessage plain = TalkMessage::fromOwner(QStringLiteral("hello"));
    const Json json = plain.toJson();
    EXPECT_FALSE(json.contains("displayLimit"));
    EXPECT_FALSE(json.contains("outcome"));
    EXPECT_EQ(json.size(), 6u);

    Json missingCreated = json;
    missingCreated.erase("created");
    EXPECT_THROW(TalkMessage::fromJson(missingCreated), JsonError);
    Json unknownKey = json;
    unknownKey["later"] = 3;
    EXPECT_FALSE(TalkMessage::fromJson(unknownKey).outcome);
    Json wrongType = json;
    wrongType["owner"] = "yes";
    EXPECT_THROW(TalkMessage::fromJson(wrongType), JsonError);
    EXPECT_THROW(TalkCommand::fromJson(parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"x"})")),
                 JsonError);
    EXPECT_THROW(TalkArchive::fromJson(parseJson(R"({"messages":[],"commands":[],"firstUse":1})")), JsonError);
    const TaskToolReference reference{QUuid::createUuid(), {}, false};
    EXPECT_FALSE(reference.toJson().contains("appWide"));
}

TEST(TalkRecords, SettlingMarksEachMatchingMessageOnceAndClearsThePendingChange) {
    TalkArchive archive;
    archive.settlePending(QStringLiteral("Cancelled"));  // nothing pending: nothing changes
    TalkPending pending;
    archive.messages = {asking(pending.id), asking(pending.id), asking(pending.id, true),
                        TalkMessage::reply(QStringLiteral("other"))};
    archive.messages[1].outcome = QStringLiteral("Confirmed");
    archive.setPending(pending);
    archive.settlePending(QStringLiteral("Cancelled"));
    EXPECT_FALSE(archive.pending());
    EXPECT_EQ(archive.messages[0].outcome, QStringLiteral("Cancelled"));
    EXPECT_EQ(archive.messages[1].outcome, QStringLiteral("Confirmed")) << "an outcome is never overwritten";
    EXPECT_EQ(archive.messages[2].outcome, QStringLiteral("Cancelled")) << "a pick is marked as well";
    EXPECT_FALSE(archive.messages[3].outcome);
}

TEST(TalkRecords, ReplacingThePendingChangeCancelsOnlyAnotherOne) {
    TalkArchive archive;
    TalkPending first;
    archive.messages = {asking(first.id)};
    archive.setPending(first);
    archive.setPending(first);  // the same id: nothing marked
    EXPECT_FALSE(archive.messages[0].outcome);
    TalkPending second;
    archive.messages.append(asking(second.id));
    archive.setPending(second);
    EXPECT_EQ(archive.messages[0].outcome, QStringLiteral("Cancelled"));
    EXPECT_FALSE(archive.messages[1].outcome);
    archive.setPending(std::nullopt);  // dropped without a settlement
    EXPECT_EQ(archive.messages[1].outcome, QStringLiteral("Cancelled"));
}

TEST(TalkTurnSpendAccount, ReservesUpToTheLimitAndSettlesReportedCosts) {
    // Every refusal says what was spent and what is only set aside.
    TalkTurnSpend fresh;
    fresh.reserve(500'000);
    EXPECT_EQ(failureOf([&] { fresh.reserve(1); }),
              QStringLiteral("Close to this task's $0.50 limit: $0.00 spent, $0.50 set aside in case earlier tries are "
                             "billed."));
    EXPECT_EQ(fresh.held(), 500'000);

    TalkTurnSpend account;
    EXPECT_EQ(failureOf([&] { account.reserve(500'001); }), QStringLiteral("Close to this task's $0.50 limit: $0.00 spent."));
    EXPECT_EQ(failureOf([&] { account.reserve(-1); }), QStringLiteral("Close to this task's $0.50 limit: $0.00 spent."));
    account.reserve(100'000);
    account.settle(30'000, 100'000);
    EXPECT_EQ(account.held(), 0);
    EXPECT_EQ(account.spent(), 30'000);
    account.reserve(100'000);
    account.settle(std::nullopt, 100'000);
    EXPECT_EQ(account.held(), 100'000) << "a reply without a cost stays held";
    account.settle(-5, 100'000);
    EXPECT_EQ(account.held(), 100'000);
    account.settle(10, 400'000);
    EXPECT_EQ(account.held(), 0) << "never below 0";
    EXPECT_EQ(account.spent(), 30'010);
    account.reserve(469'990);  // exactly the remaining room
    EXPECT_EQ(failureOf([&] { account.reserve(1); }),
              QStringLiteral("Close to this task's $0.50 limit: $0.03 spent, $0.47 set aside in case earlier tries are "
                             "billed."));
    account.release(469'990);
    EXPECT_EQ(account.held(), 0);

    // A cost past every counter: spent stays at the largest value, nothing wraps round to room.
    TalkTurnSpend absurd;
    absurd.reserve(70'000);
    absurd.settle(std::numeric_limits<std::int64_t>::max(), 70'000);
    absurd.settle(std::numeric_limits<std::int64_t>::max(), 0);
    EXPECT_EQ(absurd.spent(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(failureOf([&] { absurd.reserve(0); }), TalkTurnSpend::limitText());
}

TEST(TalkTurnSpendAccount, EstimatesAtLeastTheMinimumAndCountsUtf8Bytes) {
    EXPECT_EQ(estimateStepReserve(QStringLiteral("hi"), QStringLiteral("be brief"), 10, std::nullopt), 70'000);
    EXPECT_EQ(estimateStepReserve(QString(100'000, u'a'), QString(3'000, u'b'), 5'000, std::nullopt), 124'384);
    // "é" is 2 bytes, "😀" 4, "€" 3.
    EXPECT_EQ(estimateStepReserve(QString(20'000, QChar(0xE9)), QStringLiteral("\U0001F600\u20AC"), 0,
                                  QString(30'000, u'n')),
              40'000 + 7 + 30'000 + 16'384);
}

TEST(TalkDayKeys, PadAndReadBack) {
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(talkDayKey(CivilDate{2026, 3, 5}), QStringLiteral("2026-03-05"));
    EXPECT_EQ(talkDayKey(CivilDate{999, 1, 1}), QStringLiteral("0999-01-01"));
    // 23:30 UTC on 5 March is already 6 March in Berlin.
    const Instant late = CivilCalendar(QStringLiteral("UTC")).instant(CivilDate{2026, 3, 5}, 23, 30);
    EXPECT_EQ(talkDayKey(late, berlin), QStringLiteral("2026-03-06"));
    EXPECT_FALSE(dueFromDayKey(QString(), berlin));
    const std::optional<Due> due = dueFromDayKey(QStringLiteral("2026-02-28"), berlin);
    ASSERT_TRUE(due);
    EXPECT_FALSE(due->hasTime);
    EXPECT_FALSE(due->isRecurring);
    EXPECT_EQ(due->string, QStringLiteral("2026-02-28"));
    EXPECT_EQ(talkDayKey(due->date, berlin), QStringLiteral("2026-02-28"));
    try {
        dueFromDayKey(QStringLiteral("2026-02-30"), berlin);
        ADD_FAILURE() << "no such day";
    } catch (const OpenRouterError& e) {
        EXPECT_EQ(e.failure(), OpenRouterFailure::malformed);
    }
}

TEST(TalkAgentUndoEntries, CombineFirstBeforeUnitedIdsAndTheDraftsOfNow) {
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const TalkHandoff first{QUuid::createUuid(), AgentHandoff()};
    const TalkHandoff second{QUuid::createUuid(), AgentHandoff()};
    const TalkHandoff now{QUuid::createUuid(), AgentHandoff()};
    TalkAgentUndo one{{a}, {{a, first}}, {{a, second}}, {{a, Instant{1}}}};
    TalkAgentUndo two{{a, b}, {{a, second}}, {}, {{a, Instant{2}}, {b, Instant{3}}}};
    const TalkAgentUndo merged = TalkAgentUndo::combined({one, two}, {{a, now}});
    EXPECT_EQ(merged.ids, (QSet<QUuid>{a, b}));
    EXPECT_EQ(merged.before.value(a), first);
    EXPECT_FALSE(merged.before.contains(b)) << "b had no draft before its first change";
    EXPECT_EQ(merged.after.value(a), now);
    EXPECT_EQ(merged.completions.value(a), Instant{1});
    EXPECT_EQ(merged.completions.value(b), Instant{3});
}

}  // namespace
}  // namespace qiro
