// The login item's autostart file, the owner's "openAtLogin" choice, which
// links may leave the program, and the update stand-in.

#include "app/support/AppTestSupport.h"
#include "app/support/FakePlatform.h"

#include "Qiro/Platform/AppUpdates.h"
#include "Qiro/Platform/LoginItem.h"
#include "Qiro/Platform/UrlOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::HasSubstr;

class AutostartTest : public ::testing::Test {
protected:
    QByteArray entry() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir scratch;
    QString config = scratch.filePath(QStringLiteral("config"));
    QString path = config + QStringLiteral("/autostart/com.fernwick.qiro.desktop");
    test::ScopedEnv configEnv{"XDG_CONFIG_HOME", QFile::encodeName(config)};
    std::unique_ptr<LoginItem> item = LoginItem::createDefault();
};

TEST_F(AutostartTest, OnWritesAnEntryStartingThisProgramInTheBackgroundOffRemovesIt) {
    EXPECT_FALSE(item->isRegistered());
    EXPECT_TRUE(setOpenAtLogin(*item, true));
    EXPECT_TRUE(item->isRegistered());
    const QString text = QString::fromUtf8(entry());
    EXPECT_THAT(text.toStdString(), HasSubstr("[Desktop Entry]\nType=Application\n"));
    const QString exec = QStringLiteral("Exec=\"%1\" --background\n").arg(QCoreApplication::applicationFilePath());
    EXPECT_THAT(text.toStdString(), HasSubstr(exec.toStdString()));
    EXPECT_TRUE(QDir::isAbsolutePath(QCoreApplication::applicationFilePath()));

    EXPECT_TRUE(setOpenAtLogin(*item, false));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(setOpenAtLogin(*item, false));
}

// An entry left by a build elsewhere starts the wrong program: it is replaced.
TEST_F(AutostartTest, AnEntryForAnotherProgramPathIsRewritten) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=\"/old/place/qiro\" --background\n");
    }
    EXPECT_FALSE(item->isRegistered());
    EXPECT_TRUE(setOpenAtLogin(*item, true));
    EXPECT_TRUE(item->isRegistered());
}

// The fault mended: a failed registration is reported, so a switch never
// shows "on" while nothing starts Qiro at login.
TEST_F(AutostartTest, AFailedRegistrationSaysSo) {
    {
        QFile blocker(config);  // the configuration folder's place is taken by a file
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(setOpenAtLogin(*item, true));
    EXPECT_FALSE(item->isRegistered());

    test::FakeLoginItem failing(std::make_shared<QStringList>());
    failing.failWrites = true;
    EXPECT_FALSE(setOpenAtLogin(failing, true));
    failing.registered = true;
    EXPECT_FALSE(setOpenAtLogin(failing, false));
    EXPECT_TRUE(setOpenAtLogin(failing, true));  // already so: nothing to write
}

TEST(OpenAtLoginPreference, OnUnlessTheOwnerStoredOff) {
    QTemporaryDir scratch;
    struct Case {
        const char* name;
        std::optional<QVariant> stored;
        bool expected;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true},
        {"off", QVariant(false), false},
        {"on", QVariant(true), true},
        {"a number", QVariant(0), true},
        {"other text", QVariant(QStringLiteral("no")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = scratch.filePath(QString::fromLatin1(c.name) + QStringLiteral(".conf"));
        {
            QSettings settings(file, QSettings::IniFormat);
            if (c.stored)
                settings.setValue(QStringLiteral("openAtLogin"), *c.stored);
        }
        // Read back from the file, as at the next start.
        const QSettings reread(file, QSettings::IniFormat);
        EXPECT_EQ(openAtLoginPreference(reread), c.expected);
    }
}

TEST(UrlOpener, OnlyWebAndMailLinksLeaveTheProgram) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/page", true},
        {"HTTP://example.com", true},
        {"mailto:owner@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C", false},
        {"ftp://example.com/file", false},
        {"x-terminal-emulator://run", false},
        {"https:///no-host", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        test::FakeUrlOpener opener;
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(opener.open(url), c.opens);
        EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
    }
}

TEST(AppUpdates, NeverOffersAnUpdateAndSaysWhereUpdatesComeFrom) {
    AppUpdates& updates = AppUpdates::shared();
    EXPECT_EQ(&updates, &AppUpdates::shared());
    EXPECT_FALSE(updates.updateAvailable());
    EXPECT_FALSE(updates.canRestart());
    EXPECT_EQ(updates.checkForUpdates(), QStringLiteral("Qiro is updated by your system's package manager."));
}

}  // namespace
}  // namespace qiro
