// Preparing an import off the main thread: a chosen file read, checked and
// copied, with its progress, a way to stop it, and one sentence for a file
// that is no regular file (a named pipe would hold the reading for good, a
// link to a device would never end), all without blocking.

#include "FilesTestSupport.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/Files/ImportPreparation.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {
namespace {

using namespace filestest;

// The outcome of a preparation that must end within a few seconds.
struct Outcome {
    std::optional<PreparedImport> prepared;
    QString failure;
    bool cancelled = false;
    bool ended = true;
};

Outcome prepareSoon(const QString& path, bool csv, ImportProgress& progress) {
    auto run = std::make_shared<std::packaged_task<Outcome()>>([path, csv, &progress] {
        Outcome out;
        try {
            out.prepared = prepareImport(path, csv, pinnedNow(), calendar(), progress);
        } catch (const ImportCancelled&) {
            out.cancelled = true;
        } catch (const Error& e) {
            out.failure = e.userMessage();
        }
        return out;
    });
    std::future<Outcome> result = run->get_future();
    // Detached: a preparation that blocks must not hold the test program too.
    std::thread([run] { (*run)(); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        progress.cancelled = true;
        Outcome out;
        out.ended = false;
        return out;
    }
    return result.get();
}

TEST(ImportPreparation, AnExportIsReadCheckedAndCopiedWithItsProgress) {
    const Folder folder;
    const Snapshot document = fullSnapshot();
    const QString path = folder.path(QStringLiteral("export.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(StoreFormat::encode(document));
    file.close();

    ImportProgress progress;
    const Outcome out = prepareSoon(path, false, progress);
    ASSERT_TRUE(out.ended);
    ASSERT_TRUE(out.prepared) << out.failure.toStdString();
    EXPECT_EQ(out.prepared->tasks, document.tasks.size());
    EXPECT_EQ(out.prepared->projects, document.projects.size());
    ASSERT_EQ(out.prepared->copies.tasks.size(), document.tasks.size());
    for (const TaskItem& task : document.tasks)
        EXPECT_NE(out.prepared->copies.tasks.first().id(), task.id());
    EXPECT_EQ(progress.permille.load(), 1000);
    EXPECT_EQ(ImportProgress::Phase(progress.phase.load()), ImportProgress::Phase::preparing);
}

TEST(ImportPreparation, WhatIsNoRegularFileOrIsStoppedEndsAtOnceWithoutCopies) {
    const Folder folder;
    const QString pipe = folder.path(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString endless = folder.path(QStringLiteral("zero.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    const QString folderItself = folder.path(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folderItself));
    const QString good = folder.path(QStringLiteral("export.json"));
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(StoreFormat::encode(fullSnapshot()));
    }

    struct Case {
        const char* name;
        QString path;
        bool csv;
        bool stopFirst;  // asked to stop before it began
        const char* says;  // part of the sentence; empty: stopped
    };
    const Case cases[] = {
        {"a named pipe", pipe, false, false, "isn't a regular file"},
        {"a link to an endless device", endless, true, false, "isn't a regular file"},
        {"a folder", folderItself, false, false, "isn't a regular file"},
        {"a file that is not there", folder.path(QStringLiteral("gone.json")), false, false, "couldn't be opened"},
        {"stopped", good, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportProgress progress;
        progress.cancelled = c.stopFirst;
        const Outcome out = prepareSoon(c.path, c.csv, progress);
        ASSERT_TRUE(out.ended) << "the reading did not end";
        EXPECT_FALSE(out.prepared);
        if (*c.says) {
            EXPECT_TRUE(out.failure.contains(QString::fromLatin1(c.says))) << out.failure.toStdString();
            EXPECT_TRUE(out.failure.endsWith(u'.'));
        } else {
            EXPECT_TRUE(out.cancelled);
        }
    }
}

}  // namespace
}  // namespace qiro
