// The cache folder Qt keeps compiled QML and shaders in is the owner's alone
// (0700) from the shell's start, whatever the umask, also when an earlier run
// left it open.

#include "app/support/ShellFixture.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace qiro {
namespace {

class CacheFolderTest : public test::ShellFixture {
protected:
    int modeOf(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
};

TEST_F(CacheFolderTest, TheCacheFolderIsOwnerOnlyUnderALaxUmask) {
    const QString cacheHome = scratch.filePath(QStringLiteral("cache"));
    test::ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_TRUE(folder.startsWith(cacheHome)) << folder.toStdString();
    for (const bool leftOpen : {false, true}) {
        SCOPED_TRACE(leftOpen ? "left open by an earlier run" : "made now");
        if (leftOpen) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        } else {
            QDir(cacheHome).removeRecursively();
        }
        const mode_t old = ::umask(0);
        {
            auto shell = startShell();
            ASSERT_NE(shell->mainWindow(), nullptr);
        }
        ::umask(old);
        EXPECT_EQ(modeOf(folder), 0700);
        if (!leftOpen) {
            EXPECT_EQ(modeOf(cacheHome), 0700) << "a folder made above it is the owner's too";
        }
    }
}

}  // namespace
}  // namespace qiro
