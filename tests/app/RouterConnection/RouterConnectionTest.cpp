#include "RouterRig.h"
#include "Qiro/Preferences/Preferences.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using namespace qiro;
using namespace qiro::test;

namespace {

TEST(RouterConnection, LoadPutsTheStoredKeyInUse) {
    RouterRig r;
    r.storeKey(kKey + QStringLiteral("\n"));
    r.connection.setCloudHandoffs(true);
    r.connection.loadRouterKey();
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_TRUE(r.connection.hasRouterKey());
    EXPECT_TRUE(r.connection.openRouterConnected());
    EXPECT_FALSE(r.connection.cloudHandoffs());
    EXPECT_EQ(r.serverRouteStarts, 0);
    EXPECT_EQ(r.card.statusLine(), QStringLiteral("Connected on this computer"));
    EXPECT_EQ(r.card.buttonTitle(), QStringLiteral("Sign out"));
}

TEST(RouterConnection, LoadWithoutKeyStartsTheServerRouteAndAFailedReadDoesNot) {
    RouterRig r;
    r.connection.loadRouterKey();
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.connection.hasRouterKey());
    EXPECT_EQ(r.serverRouteStarts, 1);

    auto keyring = std::make_shared<FakeSecretService>();
    keyring->setFailing(true);
    r.useFile(keyring);
    r.connection.loadRouterKey();
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.connection.connectionError(), RouterConnection::readFailedSentence());
    EXPECT_EQ(r.serverRouteStarts, 1);
    EXPECT_FALSE(r.connection.openRouterConnected());
}

TEST(RouterConnection, ChosenLocalModelConnectsWithoutReadingAKey) {
    RouterRig r;
    auto keyring = std::make_shared<FakeSecretService>();
    r.useFile(keyring);
    r.rig.model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    r.connection.setCloudHandoffs(true);
    r.connection.loadRouterKey();
    EXPECT_EQ(r.connection.keyJobsPending(), 0);
    EXPECT_EQ(keyring->calls(), 0);
    EXPECT_TRUE(r.connection.openRouterConnected());
    EXPECT_FALSE(r.connection.cloudHandoffs());
}

TEST(RouterConnection, PastedKeyRules) {
    const QString combining = QStringLiteral("e\u0301");  // one character, two code units
    const struct {
        const char* name;
        QString text;
        std::optional<QString> saved;
    } cases[] = {
        {"empty", QString(), std::nullopt},
        {"blank", QStringLiteral(" \n\t"), std::nullopt},
        {"inner space", QStringLiteral("sk-or v1"), std::nullopt},
        {"inner tab", QStringLiteral("sk-or\tv1"), std::nullopt},
        {"trimmed", QStringLiteral("\n  sk-or-v1-abc \r\n"), QStringLiteral("sk-or-v1-abc")},
        {"512", QString(512, QLatin1Char('k')), QString(512, QLatin1Char('k'))},
        {"513", QString(513, QLatin1Char('k')), std::nullopt},
        {"512 characters of two code units", combining.repeated(512), combining.repeated(512)},
        {"513 characters of two code units", combining.repeated(513), std::nullopt},
    };
    for (const auto& c : cases) {
        RouterRig r;
        r.connection.connectRouterKey(c.text);
        ASSERT_TRUE(r.settle()) << c.name;
        EXPECT_EQ(r.connection.routerKey(), c.saved) << c.name;
        EXPECT_EQ(r.storedKey(), c.saved) << c.name;
        EXPECT_EQ(r.connection.connectionError(),
                  c.saved ? std::nullopt : std::optional<QString>(RouterConnection::pasteKeySentence()))
            << c.name;
        EXPECT_EQ(r.connection.credentialGeneration(), c.saved ? 1u : 0u) << c.name;
    }
}

TEST(RouterConnection, ConnectSavesClearsTheDraftAndDropsTheLocalModel) {
    RouterRig r;
    r.rig.model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    r.connection.setConnectionKeyDraft(kKey);
    r.connection.connectRouterKey(r.connection.connectionKeyDraft());
    EXPECT_TRUE(r.connection.connectionSaving());
    EXPECT_FALSE(r.connection.hasRouterKey());  // only once it is stored
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.connection.connectionSaving());
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_EQ(r.storedKey(), kKey);
    EXPECT_EQ(r.connection.connectionKeyDraft(), QString());
    EXPECT_FALSE(r.rig.model->preferences()->localModelName());
    EXPECT_EQ(r.standDowns, 1);
}

TEST(RouterConnection, FailedSaveKeepsThePreviousState) {
    RouterRig r;
    auto keyring = std::make_shared<FakeSecretService>();
    keyring->setFailingWrites(true);
    r.useFile(keyring);
    r.connection.setConnectionKeyDraft(kKey);
    r.connection.connectRouterKey(r.connection.connectionKeyDraft());
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.connection.connectionSaving());
    EXPECT_FALSE(r.connection.hasRouterKey());
    EXPECT_EQ(r.connection.connectionError(), RouterConnection::saveFailedSentence());
    EXPECT_EQ(r.connection.connectionKeyDraft(), kKey);  // the owner can try again
}

TEST(RouterConnection, SecondConnectWhileSavingIsRefused) {
    RouterRig r;
    r.connection.connectRouterKey(kKey);
    r.connection.connectRouterKey(QStringLiteral("sk-other"));
    EXPECT_EQ(r.connection.connectionError(), RouterConnection::pasteKeySentence());
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_EQ(r.storedKey(), kKey);
}

TEST(RouterConnection, ConnectThenForgetEndsWithNoKey) {
    RouterRig r;
    r.connection.connectRouterKey(kKey);
    r.connection.forgetRouterKey();
    EXPECT_FALSE(r.connection.connectionSaving());
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.connection.hasRouterKey());
    EXPECT_FALSE(r.connection.openRouterConnected());
    EXPECT_FALSE(r.connection.connectionSaving());
    EXPECT_EQ(r.storedKey(), std::nullopt);
    EXPECT_EQ(r.serverRouteStarts, 1);
}

TEST(RouterConnection, LoadOvertakenByConnectIsDropped) {
    RouterRig r;
    r.storeKey(QStringLiteral("sk-old"));
    r.connection.loadRouterKey();
    r.connection.connectRouterKey(kKey);
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_EQ(r.storedKey(), kKey);
}

TEST(RouterConnection, ForgetRemovesTheKeyOrPutsItBackWhenRemovalFails) {
    RouterRig r;
    auto keyring = std::make_shared<FakeSecretService>();
    r.useFile(keyring);
    r.connection.connectRouterKey(kKey);
    ASSERT_TRUE(r.settle());
    r.rig.model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    int takenBack = 0;
    QObject::connect(&r.connection, &RouterConnection::keyForgotten, [&] { ++takenBack; });

    keyring->setFailingRemoves(true);
    r.connection.forgetRouterKey();
    EXPECT_FALSE(r.connection.hasRouterKey());  // at once, before the stored copy goes
    EXPECT_FALSE(r.rig.model->preferences()->localModelName());
    EXPECT_EQ(takenBack, 1);
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_TRUE(r.connection.openRouterConnected());
    EXPECT_EQ(r.connection.routerSettingsLine(), RouterConnection::removeFailedSentence());
    EXPECT_EQ(r.connection.connectionError(), RouterConnection::removeFailedSentence());

    keyring->setFailingRemoves(false);
    r.connection.forgetRouterKey();
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.connection.hasRouterKey());
    EXPECT_TRUE(keyring->items().isEmpty());
    EXPECT_EQ(takenBack, 2);

    // With no key and hand-offs already on the server there is nothing to forget.
    r.connection.setCloudHandoffs(true);
    const auto generation = r.connection.credentialGeneration();
    r.connection.forgetRouterKey();
    EXPECT_EQ(r.connection.credentialGeneration(), generation);
    EXPECT_EQ(takenBack, 2);
}

// The key reaches no property QML can read.
TEST(RouterConnection, KeyIsNeverAPropertyValue) {
    RouterRig r;
    r.connection.setConnectionKeyDraft(kKey);
    r.connection.connectRouterKey(r.connection.connectionKeyDraft());
    ASSERT_TRUE(r.settle());
    ASSERT_TRUE(r.connection.hasRouterKey());
    for (QObject* object : {static_cast<QObject*>(&r.connection), static_cast<QObject*>(&r.card),
                            static_cast<QObject*>(r.rig.model.get())}) {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QVariant value = meta->property(i).read(object);
            if (value.canConvert<QString>()) {
                EXPECT_FALSE(value.toString().contains(kKey)) << meta->property(i).name();
            }
        }
    }
}

TEST(RouterConnection, PlacedBesideTheStore) {
    RouterRig r;
    r.connection.placeConnectionFilesBesideStore(QStringLiteral("/tmp/isolated/store.json"));
    ASSERT_TRUE(r.connection.credentialFile());
    EXPECT_EQ(r.connection.credentialFile()->path, QStringLiteral("/tmp/isolated/Connections/openrouter-key"));
    EXPECT_FALSE(r.connection.credentialFile()->isSigned());
    EXPECT_EQ(r.connection.agentDirectory(), QStringLiteral("/tmp/isolated/Agent"));
}

}  // namespace
