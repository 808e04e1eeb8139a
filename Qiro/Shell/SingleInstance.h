#pragma once
// One Qiro per store folder. The running Qiro holds an advisory lock on
// "qiro.lock" in the store folder itself, so two launches on one store never
// both run, whatever their environment (two logins, a service with another
// XDG_RUNTIME_DIR). It also listens on a local socket in $XDG_RUNTIME_DIR,
// named from a hash of the store folder, and writes that socket's path into
// the lock file; a later launch for the same folder hands its arguments (task
// links, "--toggle-palette", "--background") and its activation token to the
// running one there and exits. kiv-mcp's "qiro --background" lands there too.
// A launch that finds the folder locked but cannot reach the Qiro holding it
// says so in one sentence and opens nothing.
//
// The locks (flock, released by the kernel when their holder dies) decide who
// runs, so two launches at the same moment cannot both become the one; the
// socket only carries messages. A lock in the runtime folder as well keeps
// one Qiro per store where the store folder takes no lock (a read-only
// folder without the file). Both ends check that the other side runs as the
// same user. Main thread.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace qiro {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    struct Message {
        QStringList arguments;    // without the program
        QString activationToken;  // XDG_ACTIVATION_TOKEN or DESKTOP_STARTUP_ID of the sender
    };

    enum class Role {
        primary,     // this process runs; messages arrive through messageReceived
        handedOver,  // another process runs for this folder and has the message
    };

    explicit SingleInstance(const QString& storeFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running instance, or hands `message` to it. Throws qiro::Error
    // with the user's sentence when another instance holds the folder but
    // cannot be reached.
    Role claim(const Message& message);

    // The lock file's name in the store folder.
    static constexpr const char* kLockFileName = "qiro.lock";

    // The message a launch of this process would send.
    static Message messageFromEnvironment(const QStringList& arguments);

    // Where the socket is (tests, logs); empty before claim().
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void messageReceived(const qiro::SingleInstance::Message& message);

private:
    void listen();
    void accept();
    // Sends `message` to the socket the folder lock names (read again while
    // waiting) or, without one, to this runtime folder's.
    bool handOver(const Message& message, bool throughFolderLock);
    // The socket's path in the runtime folder; false when there is no safe one.
    bool computeSocketPath();
    void recordSocketPath();

    QString m_storeFolder;
    QString m_socketPath;
    int m_folderLockFd = -1;  // "qiro.lock" in the store folder
    bool m_folderLockWritable = false;
    int m_lockFd = -1;        // the runtime folder's lock
    QLocalServer* m_server = nullptr;
};

}  // namespace qiro

Q_DECLARE_METATYPE(qiro::SingleInstance::Message)
