#include "PrivateNetwork.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qiro::e2e {

namespace {

bool g_private = false;

QString networkError(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

bool enterPrivateNetwork(QString* problem) {
    // The machine's network, to go back to when the new one cannot be used.
    const int machine = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (machine < 0) {
        *problem = networkError("no network namespace to come back to");
        return false;
    }
    if (::unshare(CLONE_NEWNET) != 0) {
        *problem = networkError("no network namespace of our own");
        ::close(machine);
        return false;
    }
    // A new namespace's loopback starts down.
    bool up = false;
    if (const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); fd >= 0) {
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
        if (up) {
            request.ifr_flags = short(request.ifr_flags | IFF_UP | IFF_RUNNING);
            up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
        }
        ::close(fd);
    }
    if (!up) {
        *problem = networkError("the new network's loopback stays down");
        if (::setns(machine, CLONE_NEWNET) != 0)
            *problem += QStringLiteral(", and the machine's network is lost");
    }
    ::close(machine);
    g_private = up;
    return up;
}

bool inPrivateNetwork() {
    return g_private;
}

}  // namespace qiro::e2e
