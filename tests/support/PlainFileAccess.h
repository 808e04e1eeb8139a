#pragma once
// File access checked as an ordinary user's, for the tests of permission
// errors. Root reads and writes anything, and CI runs the tests as root: while
// a PlainFileAccess lives, the calling thread's file-system user and group
// become nobody's (65534), which also takes the file capabilities that let
// root past a permission, and `folder` with everything in it is handed to
// that user first, so the folder's own modes decide as they would for a
// person. For any other user it changes nothing.
//
// Only the calling thread's checks change (other threads, Qt's or the store's
// queue, keep theirs): the code under test must touch the files on it.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace qiro::test {

class PlainFileAccess {
public:
    static constexpr uid_t kNobody = 65534;

    explicit PlainFileAccess(const QString& folder) : m_switched(::geteuid() == 0) {
        if (!m_switched)
            return;
        giveAway(folder);
        QDirIterator inside(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (inside.hasNext())
            giveAway(inside.next());
        // setfsuid answers with the previous value; asking with -1 reads it.
        ::syscall(SYS_setfsgid, kNobody);
        ::syscall(SYS_setfsuid, kNobody);
        EXPECT_EQ(::syscall(SYS_setfsuid, -1), long(kNobody)) << "the file-system user did not change";
    }
    ~PlainFileAccess() {
        if (!m_switched)
            return;
        ::syscall(SYS_setfsuid, 0);
        ::syscall(SYS_setfsgid, 0);
    }
    PlainFileAccess(const PlainFileAccess&) = delete;
    PlainFileAccess& operator=(const PlainFileAccess&) = delete;

private:
    static void giveAway(const QString& path) {
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << path.toStdString();
    }

    bool m_switched;
};

}  // namespace qiro::test
