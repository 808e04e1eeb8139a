#pragma once
// One Qiro per store folder. The first launch holds a lock file and listens on
// a local socket, both in $XDG_RUNTIME_DIR and named from a hash of the store
// folder; a later launch for the same folder hands its arguments (task links,
// "--toggle-palette", "--background") and its activation token to the running
// one and exits. kiv-mcp's "qiro --background" lands there too.
//
// The lock (flock, released by the kernel when its holder dies) decides who
// runs, so two launches at the same moment cannot both become the one; the
// socket only carries messages. Both ends check that the other side runs as
// the same user. Main thread.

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
    // when another instance holds the folder but cannot be reached.
    Role claim(const Message& message);

    // The message a launch of this process would send.
    static Message messageFromEnvironment(const QStringList& arguments);

    // Where the socket is (tests, logs); empty before claim().
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void messageReceived(const qiro::SingleInstance::Message& message);

private:
    void listen();
    void accept();
    bool handOver(const Message& message);

    QString m_storeFolder;
    QString m_socketPath;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
};

}  // namespace qiro

Q_DECLARE_METATYPE(qiro::SingleInstance::Message)
