// The connection panel's key: what is refused with a sentence before any save
// starts, what is trimmed and handed to the run routes, and one attempt at a
// time for enrolment.

#include "app/Handoffs/model/HandoffRig.h"
#include "Qiro/Handoffs/Handoffs.h"

#include <QSignalSpy>

namespace qiro::test {
namespace {

const QString kPasteKey = QStringLiteral("Paste an OpenRouter key to continue.");

class ConnectionKeyTest : public HandoffFixture {
protected:
    Handoffs& handoffs = *model.handoffs();
};

TEST_F(ConnectionKeyTest, RefusedKeysSaySoAndSaveNothing) {
    struct Case {
        const char* name;
        QString key;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"only spaces", QStringLiteral("   \t ")},
        {"a space inside", QStringLiteral("sk-or-v1 abc")},
        {"a tab inside", QStringLiteral("sk-or\tv1")},
        {"a line break inside", QStringLiteral("sk-or\nv1")},
        {"513 characters", QString(513, QLatin1Char('k'))},
        {"513 characters once trimmed", QStringLiteral("  ") + QString(513, QLatin1Char('k')) + QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handoffs.setConnectionError(std::nullopt);
        QSignalSpy saving(&handoffs, &Handoffs::connectionSavingChanged);
        handoffs.connectRouterKey(c.key);
        EXPECT_EQ(handoffs.connectionError(), kPasteKey);
        EXPECT_FALSE(handoffs.connectionSaving());
        EXPECT_EQ(saving.count(), 0);
    }
    EXPECT_TRUE(runs->savedKeys.isEmpty());
}

TEST_F(ConnectionKeyTest, AcceptedKeysAreTrimmedAndSavedWhileSavingHolds) {
    const QString longest(512, QLatin1Char('k'));
    handoffs.setConnectionError(QStringLiteral("That key didn't work."));
    handoffs.connectRouterKey(QStringLiteral("  ") + longest + QStringLiteral("\n"));
    EXPECT_EQ(runs->savedKeys, QStringList{longest});
    EXPECT_TRUE(handoffs.connectionSaving());
    EXPECT_FALSE(handoffs.connectionError()) << "a new attempt clears the old sentence";

    handoffs.finishConnectionAttempt(QStringLiteral("That key didn't work."));
    EXPECT_FALSE(handoffs.connectionSaving());
    EXPECT_EQ(handoffs.connectionError(), QStringLiteral("That key didn't work."));
}

TEST_F(ConnectionKeyTest, OneEnrolmentAtATime) {
    handoffs.setConnectionServerDraft(QStringLiteral("https://kiv.example.test"));
    handoffs.enrollWithServer(QStringLiteral("1234"));
    ASSERT_TRUE(handoffs.connectionSaving());
    handoffs.enrollWithServer(QStringLiteral("5678"));
    ASSERT_EQ(runs->enrolments.size(), 1);
    EXPECT_EQ(runs->enrolments.first(), std::make_pair(QStringLiteral("https://kiv.example.test"), QStringLiteral("1234")));
    EXPECT_TRUE(handoffs.connectionError()) << "the second attempt only asks again";
    EXPECT_TRUE(handoffs.connectionSaving());
}

}  // namespace
}  // namespace qiro::test
