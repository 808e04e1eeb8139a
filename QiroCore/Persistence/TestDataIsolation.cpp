#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace qiro {

namespace {

std::mutex g_mutex;
bool g_initialised = false;
std::optional<QString> g_folder;

// The absolute, clean form of `path` with symbolic links resolved as far as the
// path exists; the missing tail is appended as written.
QString resolved(const QString& path) {
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString tail;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) return QDir::cleanPath(QDir::current().absoluteFilePath(path));
        tail = existing.mid(slash) + tail;
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath(canonical + tail);
}

bool isInside(const QString& path, const QString& folder) {
    if (path == folder) return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

}  // namespace

std::optional<QString> TestDataIsolation::isolatedFolder() {
    std::lock_guard lock(g_mutex);
    if (!g_initialised) {
        g_initialised = true;
        const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
        if (!fromEnvironment.isEmpty()) g_folder = fromEnvironment;
    }
    return g_folder;
}

void TestDataIsolation::isolate(const QString& folder) {
    std::lock_guard lock(g_mutex);
    g_initialised = true;
    g_folder = folder;
}

bool TestDataIsolation::permits(const QString& path) { return permits(path, isolatedFolder()); }

bool TestDataIsolation::permits(const QString& path, const std::optional<QString>& folder) {
    if (!folder) return true;
    if (path.isEmpty()) return false;
    return isInside(resolved(path), resolved(*folder));
}

void TestDataIsolation::require(const QString& path) {
    if (!permits(path)) qFatal("Test data isolation refused %s", qPrintable(path));
}

void TestDataIsolation::requireLive() {
    if (isolation()) qFatal("Test data isolation refused the owner's real data folder");
}

}  // namespace qiro
