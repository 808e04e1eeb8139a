// The task check's guesses, plan test, question matching and proposals.

#include "QiroCore/Assistant/TaskCheck.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

const QUuid kInbox = QUuid::createUuid();
const QUuid kGarden = QUuid::createUuid();
const QUuid kWork = QUuid::createUuid();
const QUuid kTax = QUuid::createUuid();

TaskItem task(const QString& title, const QUuid& project, const QStringList& labels = {}) {
    return TaskItem(QUuid::createUuid(), title, {}, Priority::p4, project, std::nullopt, labels, std::nullopt, {}, 1,
                    1);
}

const QList<TaskCheck::Candidate> kProjects{{kInbox, QStringLiteral("Inbox")},
                                            {kTax, QStringLiteral("Tax")},
                                            {kGarden, QStringLiteral("Gardening")},
                                            {kWork, QStringLiteral("Garden work")}};

TEST(TaskCheck, Guesses) {
    // A four-letter word matches a longer project word it begins.
    TaskCheck g = TaskCheck::guess(task("Buy seeds for the gard", kInbox), kInbox, kProjects, {});
    EXPECT_EQ(g.projectID, kGarden);  // the earlier candidate wins
    EXPECT_EQ(g.label, std::nullopt);
    // Three-letter words never match.
    EXPECT_EQ(TaskCheck::guess(task("Pay tax now", kInbox), kInbox, kProjects, {}).projectID, std::nullopt);
    // Outside the Inbox no project guess, but a label one.
    g = TaskCheck::guess(task("Weed the gardens", kWork), kInbox, kProjects, {"Errands", "Gardens_big"});
    EXPECT_EQ(g.projectID, std::nullopt);
    EXPECT_EQ(g.label, QStringLiteral("Gardens_big"));
    // A labelled task gets no label guess; the Inbox is never guessed.
    g = TaskCheck::guess(task("Check inbox mail", kInbox, {"x"}), kInbox, kProjects, {"Mails"});
    EXPECT_EQ(g, TaskCheck());
}

TEST(TaskCheck, NeedsPlan) {
    struct Row {
        const char* title;
        bool plan;
    };
    const Row rows[] = {
        {"prepare taxes", false},  // two words never
        {"prepare the taxes", true},      {"get ready for trip", true},   {"set up the printer", true},
        {"organise the shed", true},      {"find a mover to move", true},  // moving
        {"plan the offsite", true},                                        // planning
        {"call mom, dad", false},                                          // one comma
        {"call mom, dad, and Sam", true},                                  // two commas
        {"buy milk today", false},
    };
    for (const Row& r : rows) EXPECT_EQ(TaskCheck::needsPlan(QString::fromUtf8(r.title)), r.plan) << r.title;
}

TEST(TaskCheck, MentionedNeedsAQuestionAndPrefersTheLongestName) {
    const QList<TaskCheck::Candidate> candidates{{kWork, QStringLiteral("Work")},
                                                 {kGarden, QStringLiteral("Garden work")},
                                                 {kTax, QString::fromUtf8("Mom's birthday")}};
    EXPECT_EQ(TaskCheck::mentioned(QStringLiteral("I did the garden work"), candidates), std::nullopt);
    auto found = TaskCheck::mentioned(QStringLiteral("I did the garden work?"), candidates);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, kGarden);
    found = TaskCheck::mentioned(QStringLiteral("status of WORK"), candidates);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, kWork);
    found = TaskCheck::mentioned(QString::fromUtf8("what about mom\u2019s birthday"), candidates);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, kTax);
    EXPECT_EQ(TaskCheck::mentioned(QStringLiteral("anything new?"), candidates), std::nullopt);
    EXPECT_EQ(TaskCheck::mentioned(QStringLiteral("what?"), {{kWork, QString()}}), std::nullopt);
}

TEST(TaskCheck, NextStepsQuotesAndWords) {
    EXPECT_EQ(TaskCheck::nextStep(QStringLiteral("Buy milk")), QStringLiteral("Work on it."));
    EXPECT_EQ(TaskCheck::nextStep(QStringLiteral("Find a dentist")), QStringLiteral("Find out."));
    EXPECT_EQ(TaskCheck::nextStep(QStringLiteral("Book a table")), QStringLiteral("Get it ready."));
    EXPECT_EQ(TaskCheck::nextStep(QStringLiteral("Sort out the garage")), QStringLiteral("Plan it."));
    EXPECT_EQ(TaskCheck::normalizedQuotes(QString::fromUtf8("\u2018it\u2019s\u2019")), QStringLiteral("'it's'"));
    EXPECT_EQ(TaskCheck::words(QString::fromUtf8("Don\u2019t  STOP-now 2x")),
              (QStringList{"don", "t", "stop", "now", "2x"}));
}

TEST(TaskCheck, ProposalsGetFreshIds) {
    const TaskCheck::Proposal a(QStringLiteral("Call"), kWork, std::nullopt, Priority::p2, std::nullopt, true);
    const TaskCheck::Proposal b(QStringLiteral("Call"), kWork, std::nullopt, Priority::p2, std::nullopt, true);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    // A copy keeps the id, so it is the same proposal.
    EXPECT_EQ(TaskCheck::Proposal(a), a);
}

}  // namespace
}  // namespace qiro
