#pragma once
// The few file operations the store itself performs outside persistence: the
// safety copy of an unreadable store file and the recovery file that keeps
// changes that could not be saved (written, and removed again once a later
// save holds everything it kept). Behind an interface so tests can use a
// fake that fails on purpose.
//
// Threading: the live implementation is stateless and may be called from any
// thread; the store calls it on the writer queue.

#include <QByteArray>
#include <QString>
#include <memory>

namespace qiro {

class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;

    virtual bool exists(const QString& path) const = 0;
    // Copies a file to a path that must not exist yet; false on any failure (a
    // partial copy is removed).
    virtual bool copyFile(const QString& from, const QString& to) = 0;
    // Replaces `path` atomically with `data`, owner-only (0600), durable on return.
    // Throws qiro::Error on failure; the old file, if any, stays whole.
    virtual void writeFile(const QString& path, const QByteArray& data) = 0;
    // Removes a file; true when it is gone (also when it was not there).
    virtual bool removeFile(const QString& path) = 0;

    // The real file system.
    static std::shared_ptr<StoreFileSystem> live();
};

// "<seconds since 1970, six decimals>-<new UUID, upper case>": the unique tail of
// the names of files the store keeps beside its own (system clock).
QString fileStamp();

}  // namespace qiro
