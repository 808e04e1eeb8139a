// The agent folder and the saved server address.

#include "HandoffTestSupport.h"

#include "QiroCore/Handoff/AgentFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace qiro {
namespace {

using test::ScratchFolder;

TEST(AgentFolder, ReadsTheAddressExactlyAsStored) {
    ScratchFolder folder;
    EXPECT_FALSE(AgentFolder::readServerAddress(folder.path()).has_value());
    test::writeFile(folder.file("server.txt"), "https://kiv.example/\n", 0644);
    EXPECT_EQ(AgentFolder::readServerAddress(folder.path()), QStringLiteral("https://kiv.example/\n"));
    test::writeFile(folder.file("server.txt"), "https://k\xff\xfe");
    EXPECT_FALSE(AgentFolder::readServerAddress(folder.path()).has_value());
    QFile::remove(folder.file("server.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("server.txt")).constData(), 0600), 0);
    EXPECT_FALSE(AgentFolder::readServerAddress(folder.path()).has_value());  // and does not hang
}

TEST(AgentFolder, WritesAPrivateFileInAPrivateFolder) {
    test::Umask umask(0);
    ScratchFolder folder;
    const QString agent = folder.file("data/Qiro/Agent");
    AgentFolder::writeServerAddress("https://first.example/", agent);
    EXPECT_EQ(test::modeOf(folder.file("data")), 0700);
    EXPECT_EQ(test::modeOf(agent), 0700);
    EXPECT_EQ(test::modeOf(agent + "/server.txt"), 0600);
    AgentFolder::writeServerAddress("https://b.example", agent);
    EXPECT_EQ(test::readFile(agent + "/server.txt"), "https://b.example");  // replaced whole
    EXPECT_EQ(AgentFolder::readServerAddress(agent), QStringLiteral("https://b.example"));
}

TEST(AgentFolder, TheEnvironmentOverridesTheSavedAddress) {
    const QString saved = QStringLiteral("https://saved.example");
    ::unsetenv(AgentFolder::kAddressVariable);
    EXPECT_EQ(AgentFolder::startUpAddress(saved), saved);
    EXPECT_FALSE(AgentFolder::startUpAddress(std::nullopt).has_value());
    ::setenv(AgentFolder::kAddressVariable, "https://env.example", 1);
    EXPECT_EQ(AgentFolder::startUpAddress(saved), QStringLiteral("https://env.example"));
    ::setenv(AgentFolder::kAddressVariable, "", 1);
    EXPECT_EQ(AgentFolder::startUpAddress(saved), QString());  // present but empty still wins
    ::unsetenv(AgentFolder::kAddressVariable);
}

TEST(AgentFolder, LivesUnderTheDataFolder) {
    EXPECT_EQ(AgentFolder::inDataFolder("/home/ada/.local/share"), QStringLiteral("/home/ada/.local/share/Qiro/Agent"));
}

TEST(AgentFolderDeathTest, TheRealFolderIsRefusedUnderTestIsolation) {
    EXPECT_DEATH(AgentFolder::path(), "owner's real data folder");
    EXPECT_DEATH(AgentFolder::readServerAddress(), "owner's real data folder");
    // A file outside the isolated folder is refused as well.
    EXPECT_DEATH(AgentFolder::readServerAddress(QStringLiteral("/tmp/elsewhere")), "isolation refused");
}

}  // namespace
}  // namespace qiro
