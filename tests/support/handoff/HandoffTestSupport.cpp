#include "HandoffTestSupport.h"

#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro::test {

namespace {

QTemporaryDir* g_root = nullptr;

class IsolationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/qiro-handoff-XXXXXX"));
        TestDataIsolation::isolate(g_root->path());
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override {
        delete g_root;
        g_root = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const kIsolation = ::testing::AddGlobalTestEnvironment(new IsolationEnvironment);

}  // namespace

QString isolatedRoot() { return g_root->path(); }

ScratchFolder::ScratchFolder() : m_dir(std::make_unique<QTemporaryDir>(isolatedRoot() + QStringLiteral("/t-XXXXXX"))) {
    m_path = m_dir->path();
}

void writeFile(const QString& path, const QByteArray& bytes, int mode) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::unlink(QFile::encodeName(path).constData());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

bool exists(const QString& path) { return modeOf(path) >= 0; }

Umask::Umask(int mask) : m_previous(static_cast<int>(::umask(static_cast<mode_t>(mask)))) {}
Umask::~Umask() { ::umask(static_cast<mode_t>(m_previous)); }

}  // namespace qiro::test
