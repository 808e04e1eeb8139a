#include "Qiro/Shell/SingleInstance.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qiro {

namespace {

constexpr qsizetype kMaxMessage = 64 * 1024;
const QString kOpenElsewhere = QStringLiteral(
    "Your tasks are already open in another Qiro that this one can't reach (another login or session), so it "
    "opens nothing.");
constexpr int kAnswerMs = 10000;
constexpr int kConnectMs = 5000;

// A folder only this user can enter: XDG_RUNTIME_DIR when it is one, else a
// private folder of ours under the temporary folder. Empty when neither is safe.
QString privateRuntimeFolder() {
    const auto ownedPrivateFolder = [](const QString& folder) {
        struct stat st {};
        return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
               st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && ownedPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    const QString fallback = QDir::tempPath() + QStringLiteral("/qiro-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (ownedPrivateFolder(fallback))
        return fallback;
    qCWarning(lcLaunch) << "No private runtime folder; a second Qiro for the same store can't be told apart";
    return {};
}

// "qiro.lock" in the store folder, made owner-only when missing; read-only
// where the folder cannot be written; -1 when there is none to lock.
int openFolderLock(const QString& storeFolder, bool* writable) {
    const QByteArray path = QFile::encodeName(storeFolder + u'/' + QLatin1String(SingleInstance::kLockFileName));
    // Non-blocking: a FIFO put in its place must not hold the launch.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    *writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        *writable = false;
        fd = ::open(path.constData(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        qCWarning(lcLaunch) << "Couldn't open the store folder's lock:" << std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        qCWarning(lcLaunch) << "The store folder's lock is not a file of this user's; it is left alone";
        ::close(fd);
        return -1;
    }
    // The umask may have taken bits away, or an earlier run left it open.
    if (*writable && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    return fd;
}

// The socket the holder of the store folder's lock wrote into it; empty
// while it has written none (it writes once it listens).
QString recordedSocketPath(const QString& storeFolder) {
    const QByteArray path = QFile::encodeName(storeFolder + u'/' + QLatin1String(SingleInstance::kLockFileName));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    char buffer[sizeof(sockaddr_un::sun_path) + 1];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    if (n <= 0)
        return {};
    const QByteArray text = QByteArray(buffer, n);
    const qsizetype end = text.indexOf('\n');
    if (end <= 0)
        return {};
    const QString socket = QFile::decodeName(text.left(end));
    return QDir::isAbsolutePath(socket) ? socket : QString();
}

uid_t peerUid(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return uid_t(-1);
    return credentials.uid;
}

QByteArray encode(const SingleInstance::Message& message) {
    QJsonObject object;
    object.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(message.arguments));
    object.insert(QStringLiteral("activationToken"), message.activationToken);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SingleInstance::Message> decode(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    SingleInstance::Message message;
    for (const QJsonValue& v : object.value(QStringLiteral("arguments")).toArray()) {
        if (!v.isString())
            return std::nullopt;
        message.arguments << v.toString();
    }
    message.activationToken = object.value(QStringLiteral("activationToken")).toString();
    return message;
}

}  // namespace

SingleInstance::SingleInstance(const QString& storeFolder, QObject* parent)
    : QObject(parent), m_storeFolder(storeFolder) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();  // removes the socket file
    if (m_lockFd >= 0)
        ::close(m_lockFd);  // releases the lock
    if (m_folderLockFd >= 0) {
        // The socket it names is gone.
        if (m_server && m_folderLockWritable && ::ftruncate(m_folderLockFd, 0) != 0)
            qCWarning(lcLaunch) << "Couldn't clear the store folder's lock:" << std::strerror(errno);
        ::close(m_folderLockFd);  // releases the lock
    }
}

SingleInstance::Message SingleInstance::messageFromEnvironment(const QStringList& arguments) {
    Message message;
    message.arguments = arguments.mid(1);
    message.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (message.activationToken.isEmpty())
        message.activationToken = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    return message;
}

SingleInstance::Role SingleInstance::claim(const Message& message) {
    // The store folder's own lock decides first: it holds across runtime
    // folders, logins and environments.
    m_folderLockFd = openFolderLock(m_storeFolder, &m_folderLockWritable);
    if (m_folderLockFd >= 0 && ::flock(m_folderLockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_folderLockFd);
        m_folderLockFd = -1;
        if (error == EWOULDBLOCK) {
            computeSocketPath();
            if (!handOver(message, true))
                throw Error(kOpenElsewhere, QStringLiteral("lock %1").arg(m_storeFolder + u'/' + QLatin1String(kLockFileName)));
            return Role::handedOver;
        }
        qCWarning(lcLaunch) << "The store folder takes no lock:" << std::strerror(error);
    }

    if (!computeSocketPath())
        return Role::primary;
    // "qiro-<hash>.lock" beside "qiro-<hash>.sock".
    const QString runtimeLock = m_socketPath.chopped(int(qstrlen(".sock"))) + QStringLiteral(".lock");
    m_lockFd = ::open(QFile::encodeName(runtimeLock).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        qCWarning(lcLaunch) << "Couldn't open the instance lock:" << std::strerror(errno);
        m_socketPath.clear();
        return Role::primary;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        listen();
        return Role::primary;
    }
    // Another Qiro of this runtime folder runs for the store without its lock
    // (it could take none when it started).
    ::close(m_lockFd);
    m_lockFd = -1;
    if (m_folderLockFd >= 0) {
        ::close(m_folderLockFd);
        m_folderLockFd = -1;
    }
    if (!handOver(message, false))
        throw Error(kOpenElsewhere, QStringLiteral("socket %1").arg(m_socketPath));
    return Role::handedOver;
}

bool SingleInstance::computeSocketPath() {
    m_socketPath.clear();
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return false;
    const QString canonical = QFileInfo(m_storeFolder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? m_storeFolder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(24);
    const QString socket = folder + QStringLiteral("/qiro-") + QString::fromLatin1(hash) + QStringLiteral(".sock");
    if (QFile::encodeName(socket).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        qCWarning(lcLaunch) << "The runtime folder's path is too long for a socket:" << folder;
        return false;
    }
    m_socketPath = socket;
    return true;
}

void SingleInstance::recordSocketPath() {
    if (m_folderLockFd < 0 || !m_folderLockWritable || !m_server || !m_server->isListening())
        return;
    const QByteArray line = QFile::encodeName(m_socketPath) + '\n';
    if (::ftruncate(m_folderLockFd, 0) != 0 || ::pwrite(m_folderLockFd, line.constData(), size_t(line.size()), 0) != line.size())
        qCWarning(lcLaunch) << "Couldn't note the socket in the store folder's lock:" << std::strerror(errno);
}

void SingleInstance::listen() {
    QLocalServer::removeServer(m_socketPath);  // left by a process that died
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcLaunch) << "Couldn't listen for other launches:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // A launch with another runtime folder finds the socket through the lock.
    recordSocketPath();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (peerUid(socket->socketDescriptor()) != ::getuid()) {
            qCWarning(lcLaunch) << "Refused a launch message from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A sender that says nothing useful is dropped after a while.
        QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxMessage);
            const std::optional<Message> message = decode(line);
            if (!message) {
                qCWarning(lcLaunch) << "Dropped a malformed launch message";
                socket->abort();
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT messageReceived(*message);
        });
    }
}

bool SingleInstance::handOver(const Message& message, bool throughFolderLock) {
    // The running instance takes the lock before it listens; give it a moment.
    QLocalSocket socket;
    const QDeadlineTimer deadline(kConnectMs);
    for (;;) {
        QString path = throughFolderLock ? recordedSocketPath(m_storeFolder) : QString();
        if (path.isEmpty())
            path = m_socketPath;
        if (!path.isEmpty()) {
            socket.connectToServer(path);
            if (socket.waitForConnected(500))
                break;
            socket.abort();
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    if (peerUid(socket.socketDescriptor()) != ::getuid()) {
        qCWarning(lcLaunch) << "The socket for this store belongs to another user";
        return false;
    }
    socket.write(encode(message));
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The running instance answers from its event loop; it may still be opening
    // the store. What was written reaches it either way.
    if (!socket.waitForReadyRead(kAnswerMs) || !socket.readLine().startsWith("ok"))
        qCInfo(lcLaunch) << "The running Qiro hasn't confirmed the launch message yet";
    return true;
}

}  // namespace qiro
