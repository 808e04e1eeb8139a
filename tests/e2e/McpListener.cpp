#include "McpListener.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace qiro::e2e {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false when time ran out.
bool await(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

QString socketError(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

McpListener::McpListener(QString path) : m_path(std::move(path)) {
    const QByteArray name = QFile::encodeName(m_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path) {
        m_problem = QStringLiteral("the socket path is too long: ") + m_path;
        return;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_problem = socketError("socket");
        return;
    }
    const mode_t before = ::umask(0077);
    const bool bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(m_fd, 4) != 0) {
        m_problem = socketError(bound ? "listen" : "bind");
        ::close(m_fd);
        m_fd = -1;
    }
}

McpListener::~McpListener() {
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        QFile::remove(m_path);
    }
}

void McpListener::serve(QByteArray send, qsizetype expect, bool listenerEnds, int timeoutMs) {
    if (m_thread.joinable())
        m_thread.join();
    auto connection = std::make_shared<Connection>();
    m_connection = connection;
    const int listener = m_fd;
    m_thread = std::thread([=] {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        if (listener < 0 || !await(listener, POLLIN, deadline)) {
            connection->problem = QStringLiteral("nothing connected");
            return;
        }
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            connection->problem = socketError("accept");
            return;
        }
        connection->accepted = true;
        // A side that stops reading does not hold the writer past the deadline.
        const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // The bytes go out beside the reading, as a server answers while a
        // client still writes; neither side may wait for the other.
        std::thread writer([fd, send] {
            for (qsizetype done = 0; done < send.size();) {
                const ssize_t put = ::send(fd, send.constData() + done, size_t(send.size() - done), MSG_NOSIGNAL);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    return;
                done += put;
            }
        });
        char buffer[65536];
        const auto readSome = [&]() -> ssize_t {
            if (!await(fd, POLLIN, deadline))
                return -2;
            ssize_t got;
            do
                got = ::read(fd, buffer, sizeof buffer);
            while (got < 0 && errno == EINTR);
            return got;
        };
        while (connection->received.size() < expect) {
            const ssize_t got = readSome();
            if (got == -2) {
                connection->problem = QStringLiteral("timed out reading");
                break;
            }
            if (got <= 0) {
                connection->sawEnd = got == 0;
                break;
            }
            connection->received.append(buffer, got);
        }
        writer.join();
        if (!listenerEnds && !connection->sawEnd && connection->problem.isEmpty()) {
            for (;;) {
                const ssize_t got = readSome();
                if (got == -2) {
                    connection->problem = QStringLiteral("the other side never ended the stream");
                    break;
                }
                if (got <= 0) {
                    connection->sawEnd = got == 0;
                    break;
                }
                connection->received.append(buffer, got);
            }
        }
        ::close(fd);
    });
}

McpListener::Connection McpListener::finish() {
    if (m_thread.joinable())
        m_thread.join();
    return m_connection ? *m_connection : Connection{};
}

}  // namespace qiro::e2e
