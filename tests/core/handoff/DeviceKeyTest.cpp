// The device signing key: the key file's modes from creation, reloading, the
// values the protocol carries, damaged files, the keyring-sealed branch, and
// signatures whose r or s is short.

#include "FakeHandoffServer.h"
#include "HandoffTestSupport.h"

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentKeyFile.h"
#include "QiroCore/Handoff/AgentKeyWrapping.h"
#include "QiroCore/Secrets/FakeSecretService.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::readFile;
using test::ScratchFolder;

TEST(DeviceKey, CreatedPrivateFromTheStartAndReloadedTheSame) {
    for (const int mask : {0000, 0022}) {
        test::Umask umask(mask);
        ScratchFolder folder;
        const QString path = folder.file("Qiro/Agent/device.json");
        const AgentSigningKey made = AgentKeyFile::loadOrCreate(path, nullptr);
        EXPECT_EQ(test::modeOf(path), 0600) << mask;
        EXPECT_EQ(test::modeOf(folder.file("Qiro")), 0700) << mask;
        EXPECT_EQ(test::modeOf(folder.file("Qiro/Agent")), 0700) << mask;

        const Json saved = parseJson(readFile(path).toStdString());
        EXPECT_EQ(saved.begin().key(), "enclave");  // "enclave" first, "data" second
        EXPECT_EQ(saved["enclave"], false);
        EXPECT_EQ(saved["data"].get<std::string>().size(), 44u);

        const QByteArray before = readFile(path);
        const AgentSigningKey again = AgentKeyFile::loadOrCreate(path, nullptr);
        EXPECT_EQ(again.publicKeyText(), made.publicKeyText());
        EXPECT_EQ(again.deviceId(), made.deviceId());
        EXPECT_EQ(readFile(path), before);
    }
}

TEST(DeviceKey, ProtocolValues) {
    const AgentSigningKey key = AgentSigningKey::generate();
    EXPECT_EQ(key.publicX963().size(), 65);
    EXPECT_EQ(key.publicX963().at(0), 0x04);
    EXPECT_EQ(key.publicKeyText().size(), 88);
    EXPECT_EQ(QByteArray::fromBase64(key.publicKeyText().toLatin1()), key.publicX963());
    // The device id hashes the base64 text, not the key bytes.
    const QString ofText = QString::fromLatin1(QCryptographicHash::hash(key.publicKeyText().toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString ofBytes = QString::fromLatin1(QCryptographicHash::hash(key.publicX963(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(key.deviceId(), ofText);
    EXPECT_NE(key.deviceId(), ofBytes);
    EXPECT_EQ(key.deviceId(), key.deviceId().toLower());
    // The raw scalar restores the same key.
    EXPECT_EQ(AgentSigningKey::fromRaw(key.rawPrivate()).publicKeyText(), key.publicKeyText());
}

TEST(DeviceKey, DamagedFilesFailAndStayAsTheyAre) {
    struct Case {
        const char* name;
        QByteArray content;
        AgentError::Code code;
    };
    const Case cases[] = {
        {"31 raw bytes", R"({"enclave":false,"data":")" + QByteArray(31, 'k').toBase64() + R"("})", AgentError::Code::keyUnusable},
        {"zero scalar", R"({"enclave":false,"data":")" + QByteArray(32, '\0').toBase64() + R"("})", AgentError::Code::keyUnusable},
        {"scalar above the order", R"({"enclave":false,"data":")" + QByteArray(32, '\xff').toBase64() + R"("})", AgentError::Code::keyUnusable},
        {"not JSON", "device key", AgentError::Code::dataCorrupted},
        {"no data", R"({"enclave":false})", AgentError::Code::dataCorrupted},
        {"data not base64", R"({"enclave":false,"data":"***"})", AgentError::Code::dataCorrupted},
        {"sealed without a keyring", R"({"enclave":true,"data":")" + QByteArray(60, 's').toBase64() + R"("})", AgentError::Code::keyUnusable},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const QString path = folder.file("device.json");
        test::writeFile(path, c.content);
        EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, nullptr); }), c.code) << c.name;
        EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, nullptr); }), c.code) << c.name << " (again)";
        EXPECT_EQ(readFile(path), c.content) << c.name;
    }
}

TEST(DeviceKey, SealedWithTheKeyringWhereOneRuns) {
    ScratchFolder folder;
    const QString path = folder.file("device.json");
    FakeSecretService keyring;
    const AgentSigningKey made = AgentKeyFile::loadOrCreate(path, &keyring);
    const AgentKeyFile::Saved saved = AgentKeyFile::Saved::decode(readFile(path));
    EXPECT_TRUE(saved.enclave);
    EXPECT_EQ(saved.data.size(), 60);                                 // nonce, sealed scalar, tag
    EXPECT_FALSE(saved.data.contains(made.rawPrivate().left(8)));     // the scalar is not in the file
    ASSERT_EQ(keyring.items().size(), 1);
    EXPECT_EQ(keyring.items().front().first, agentkeywrap::wrappingKeyAttributes());

    EXPECT_EQ(AgentKeyFile::loadOrCreate(path, &keyring).deviceId(), made.deviceId());

    // A second key made later shares the wrapping key.
    ScratchFolder other;
    AgentKeyFile::loadOrCreate(other.file("device.json"), &keyring);
    EXPECT_EQ(keyring.items().size(), 1);

    // Another user's keyring, no keyring, or a tampered file cannot open it.
    FakeSecretService stranger;
    stranger.write("x", agentkeywrap::wrappingKeyAttributes(), QByteArray(32, 'w'));
    EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, &stranger); }), AgentError::Code::keyUnusable);
    FakeSecretService empty;
    EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, &empty); }), AgentError::Code::keyUnusable);
    EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, nullptr); }), AgentError::Code::keyUnusable);
    AgentKeyFile::Saved tampered = saved;
    tampered.data[20] = static_cast<char>(tampered.data[20] ^ 1);
    EXPECT_EQ(test::failureCode([&] { AgentKeyFile::restore(tampered, &keyring); }), AgentError::Code::keyUnusable);

    // A keyring that stops answering fails the load; the file stays for the next try.
    const QByteArray before = readFile(path);
    keyring.setFailing(true);
    EXPECT_EQ(test::failureCode([&] { AgentKeyFile::loadOrCreate(path, &keyring); }), AgentError::Code::keyUnusable);
    EXPECT_EQ(readFile(path), before);
    keyring.setFailing(false);
    EXPECT_EQ(AgentKeyFile::loadOrCreate(path, &keyring).deviceId(), made.deviceId());
}

TEST(DeviceKey, AKeyringThatFailsAtCreationLeavesTheKeyRaw) {
    for (const bool available : {false, true}) {
        ScratchFolder folder;
        const QString path = folder.file("device.json");
        FakeSecretService keyring;
        keyring.setAvailable(available);
        keyring.setFailing(true);
        const AgentSigningKey made = AgentKeyFile::loadOrCreate(path, &keyring);
        const AgentKeyFile::Saved saved = AgentKeyFile::Saved::decode(readFile(path));
        EXPECT_FALSE(saved.enclave) << available;
        EXPECT_EQ(AgentKeyFile::loadOrCreate(path, nullptr).deviceId(), made.deviceId()) << available;
    }
}

// DER drops the leading zero bytes of r and s; about one signature in 128 has a
// short half. Every one must still be 64 bytes and verify at the server.
TEST(DeviceKey, SignaturesKeepShortHalvesAtFullWidth) {
    int shortHalves = 0;
    for (int k = 0; k < 12; ++k) {
        const AgentSigningKey key = AgentSigningKey::generate();
        for (int i = 0; i < 250; ++i) {
            const QByteArray message = "qiro-v1\nGET\n/v1/events?after=" + QByteArray::number(i);
            const QByteArray signature = key.sign(message);
            ASSERT_EQ(signature.size(), 64);
            ASSERT_EQ(signature.toBase64().size(), 88);
            if (signature.at(0) == 0 || signature.at(32) == 0) ++shortHalves;
            ASSERT_TRUE(test::FakeHandoffServer::verify(key.publicX963(), message, signature)) << k << "/" << i;
        }
    }
    EXPECT_GT(shortHalves, 0);  // 3,000 signatures: a short half is all but certain
}

}  // namespace
}  // namespace qiro
