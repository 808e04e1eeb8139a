#include "QiroCore/ModelClients/OpenRouterKeyFile.h"
#include "QiroCore/Secrets/FakeSecretService.h"
#include "support/PlainFileAccess.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace qiro;

namespace {

class KeyFileTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder() const { return root.path() + QStringLiteral("/Qiro/Connections"); }
    QString path() const { return folder() + QStringLiteral("/openrouter-key"); }
    OpenRouterKeyFile plain() const { return OpenRouterKeyFile{path(), nullptr, {}}; }
    OpenRouterKeyFile keyring(std::shared_ptr<FakeSecretService> service) const {
        return OpenRouterKeyFile{path(), std::move(service), {}};
    }
    void putPlain(const QByteArray& bytes, mode_t mode = 0600) const {
        QDir().mkpath(folder());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ::chmod(QFile::encodeName(path()).constData(), mode);
    }
    QByteArray plainBytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    mode_t modeOf(const QString& p) const {
        struct stat info {};
        ::lstat(QFile::encodeName(p).constData(), &info);
        return info.st_mode & 07777;
    }
    QStringList leftovers() const {
        return QDir(folder()).entryList({QStringLiteral(".credential-*")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(KeyFileTest, NothingStoredReadsNothingAndDeletes) {
    EXPECT_EQ(plain().read(), std::nullopt);
    EXPECT_NO_THROW(plain().remove());
    auto service = std::make_shared<FakeSecretService>();
    EXPECT_EQ(keyring(service).read(), std::nullopt);
    EXPECT_NO_THROW(keyring(service).remove());
}

TEST_F(KeyFileTest, PlainFileIsTrimmedAndBlankReadsAsNothing) {
    const struct {
        QByteArray stored;
        std::optional<QString> expected;
    } cases[] = {
        {"sk-or-v1-abc", QStringLiteral("sk-or-v1-abc")},
        {"sk-or-v1-abc\n", QStringLiteral("sk-or-v1-abc")},
        {"  sk-or-v1-abc \r\n", QStringLiteral("sk-or-v1-abc")},
        {" \n\t ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        putPlain(c.stored);
        EXPECT_EQ(plain().read(), c.expected) << c.stored.constData();
    }
}

TEST_F(KeyFileTest, WriteMakesPrivateFolderAndFileAndReplacesWhole) {
    plain().write(QStringLiteral("sk-first-key-that-is-long"));
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(plainBytes(), QByteArray("sk-first-key-that-is-long"));
    plain().write(QStringLiteral("sk-2"));
    EXPECT_EQ(plainBytes(), QByteArray("sk-2"));
    EXPECT_TRUE(leftovers().isEmpty());
    plain().remove();
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(KeyFileTest, ExistingFolderKeepsItsMode) {
    QDir().mkpath(folder());
    ::chmod(QFile::encodeName(folder()).constData(), 0755);
    plain().write(QStringLiteral("sk-key"));
    EXPECT_EQ(modeOf(folder()), 0755u);
}

TEST_F(KeyFileTest, ReadRepairsWidenedPermissions) {
    putPlain("sk-key", 0644);
    EXPECT_EQ(plain().read(), QStringLiteral("sk-key"));
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(KeyFileTest, SymbolicLinkAndFolderAreRefused) {
    QDir().mkpath(folder());
    const QString target = root.path() + QStringLiteral("/elsewhere");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("sk-elsewhere");
    t.close();
    ::chmod(QFile::encodeName(target).constData(), 0644);
    ASSERT_TRUE(QFile::link(target, path()));
    try {
        plain().read();
        FAIL() << "a link was followed";
    } catch (const KeyFileError& error) {
        EXPECT_EQ(error.kind(), KeyFileError::Kind::readPermission);
        EXPECT_FALSE(error.detail().contains(QStringLiteral("sk-elsewhere")));
    }
    EXPECT_EQ(modeOf(target), 0644u);  // the link's target was not touched

    QFile::remove(path());
    QDir().mkpath(path());
    EXPECT_THROW(plain().read(), KeyFileError);
}

TEST_F(KeyFileTest, NotUtf8IsAReadError) {
    putPlain(QByteArray("sk-\xff\xfe", 5));
    try {
        plain().read();
        FAIL();
    } catch (const KeyFileError& error) {
        EXPECT_EQ(error.kind(), KeyFileError::Kind::read);
    }
}

TEST_F(KeyFileTest, FailedWriteStepsKeepTheOldKeyAndLeaveNoTemporaryFile) {
    const struct {
        const char* step;
        KeyFileError::Kind kind;
    } cases[] = {
        {"write", KeyFileError::Kind::write},
        {"sync", KeyFileError::Kind::write},
        {"rename", KeyFileError::Kind::rename},
    };
    for (const auto& c : cases) {
        putPlain("sk-old");
        OpenRouterKeyFile file = plain();
        const std::string failing = c.step;
        file.fault = [failing](const char* step) { return failing == step ? EIO : 0; };
        try {
            file.write(QStringLiteral("sk-new"));
            ADD_FAILURE() << c.step << " did not fail";
        } catch (const KeyFileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.step;
        }
        EXPECT_EQ(plainBytes(), QByteArray("sk-old")) << c.step;
        EXPECT_TRUE(leftovers().isEmpty()) << c.step;
    }
}

TEST_F(KeyFileTest, UnwritableFolderIsAPermissionError) {
    putPlain("sk-old");
    ::chmod(QFile::encodeName(folder()).constData(), 0500);
    {
        const test::PlainFileAccess plainUser(root.path());
        try {
            plain().write(QStringLiteral("sk-new"));
            ADD_FAILURE() << "the write did not fail";
        } catch (const KeyFileError& error) {
            EXPECT_EQ(error.kind(), KeyFileError::Kind::writePermission);
        }
    }
    ::chmod(QFile::encodeName(folder()).constData(), 0700);
    EXPECT_EQ(plainBytes(), QByteArray("sk-old"));
    EXPECT_TRUE(leftovers().isEmpty());
}

// What a keyring key file finds, does and returns.
TEST_F(KeyFileTest, KeyringMigrationTable) {
    const struct {
        const char* name;
        std::optional<QByteArray> item;
        std::optional<QByteArray> plainFile;
        std::optional<QString> result;
        std::optional<QByteArray> itemAfter;
        bool plainAfter;
    } cases[] = {
        {"item only", QByteArray("sk-item"), std::nullopt, QStringLiteral("sk-item"), QByteArray("sk-item"), false},
        {"item and file", QByteArray(" sk-item\n"), QByteArray("sk-file"), QStringLiteral("sk-item"),
         QByteArray(" sk-item\n"), false},
        {"file only", std::nullopt, QByteArray("sk-file\n"), QStringLiteral("sk-file"), QByteArray("sk-file"), false},
        {"blank file", std::nullopt, QByteArray("  \n"), std::nullopt, std::nullopt, true},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        QFile::remove(path());
        auto service = std::make_shared<FakeSecretService>();
        if (c.item) service->write({}, OpenRouterKeyFile::keyringAttributes(), *c.item);
        if (c.plainFile) putPlain(*c.plainFile);
        EXPECT_EQ(keyring(service).read(), c.result) << c.name;
        const auto items = service->items();
        if (c.itemAfter) {
            ASSERT_EQ(items.size(), 1) << c.name;
            EXPECT_EQ(items[0].second, *c.itemAfter) << c.name;
        } else {
            EXPECT_TRUE(items.isEmpty()) << c.name;
        }
        EXPECT_EQ(QFile::exists(path()), c.plainAfter) << c.name;
        // A second read finds the same key, now in the keyring.
        EXPECT_EQ(keyring(service).read(), c.result) << c.name;
    }
}

TEST_F(KeyFileTest, KeyringFailuresKeepThePlainFile) {
    auto service = std::make_shared<FakeSecretService>();
    putPlain("sk-file");
    service->setFailingWrites(true);
    EXPECT_THROW(keyring(service).read(), KeyFileError);  // the move failed: key not returned
    EXPECT_EQ(plainBytes(), QByteArray("sk-file"));
    EXPECT_THROW(keyring(service).write(QStringLiteral("sk-new")), KeyFileError);
    EXPECT_EQ(plainBytes(), QByteArray("sk-file"));
    service->setFailingWrites(false);

    service->setFailingRemoves(true);
    try {
        keyring(service).remove();
        FAIL();
    } catch (const KeyFileError& error) {
        EXPECT_EQ(error.kind(), KeyFileError::Kind::keyring);
    }
    EXPECT_TRUE(QFile::exists(path()));
    service->setFailingRemoves(false);

    service->setFailing(true);
    EXPECT_THROW(keyring(service).read(), KeyFileError);
}

TEST_F(KeyFileTest, KeyringWriteAndDeleteClearBothStores) {
    auto service = std::make_shared<FakeSecretService>();
    putPlain("sk-file");
    keyring(service).write(QStringLiteral("sk-new"));
    ASSERT_EQ(service->items().size(), 1);
    EXPECT_EQ(service->items()[0].second, QByteArray("sk-new"));
    EXPECT_FALSE(QFile::exists(path()));
    keyring(service).write(QStringLiteral("sk-newer"));  // replaces the item
    EXPECT_EQ(service->items().size(), 1);
    putPlain("sk-stray");
    keyring(service).remove();
    EXPECT_TRUE(service->items().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(KeyFileTest, UndecodableKeyringItem) {
    auto service = std::make_shared<FakeSecretService>();
    service->write({}, OpenRouterKeyFile::keyringAttributes(), QByteArray("\xc3\x28", 2));
    try {
        keyring(service).read();
        FAIL();
    } catch (const KeyFileError& error) {
        EXPECT_EQ(error.kind(), KeyFileError::Kind::undecodable);
    }
}

TEST(KeyFileLocation, BesideStoreAndDefault) {
    EXPECT_EQ(OpenRouterKeyFile::pathBesideStore(QStringLiteral("/tmp/x/store.json")),
              QStringLiteral("/tmp/x/Connections/openrouter-key"));
    EXPECT_TRUE(OpenRouterKeyFile::defaultPath().endsWith(QStringLiteral("/Qiro/Connections/openrouter-key")));
}

}  // namespace
