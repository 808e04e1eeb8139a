#include "QiroCore/Persistence/Files/StoreFileGuard.h"

#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <optional>
#include <utility>

namespace qiro::StoreFileGuard {

namespace {

constexpr int kMaxLinkHops = 40;

struct Identity {
    dev_t device;
    ino_t inode;
    friend bool operator==(const Identity&, const Identity&) = default;
};

Identity identityOf(const struct stat& info) {
    return Identity{info.st_dev, info.st_ino};
}

std::optional<Identity> identity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return identityOf(info);
}

// The target as written, made absolute but not cleaned: "<link>/.." means what
// the kernel makes of it, which text cleaning gets wrong.
QString absolute(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
}

QString canonicalPathOf(int fd, const QString& fallback) {
    char buffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return fallback;
    return QFile::decodeName(QByteArray(buffer, n));
}

// What the store of one store file owns, seen from the file system.
struct Own {
    std::optional<Identity> folder;
    std::optional<Identity> backups;
    QStringList names;   // its files in its folder
    QString prefix;      // "store.": every name the store keeps beside itself
    QString folderPath;  // for listing siblings
    QStringList paths;   // its files, for comparing an existing target by inode
};

Own ownOf(const QString& storeFile) {
    const QString source = StoreFileNames::jsonSource(storeFile);
    Own own;
    own.folderPath = QFileInfo(source).absolutePath();
    own.folder = identity(own.folderPath);
    own.backups = identity(LocalBackups::folder(source));
    own.paths = StoreFileNames::ownPaths(storeFile);
    for (const QString& path : own.paths) own.names.append(QFileInfo(path).fileName());
    own.prefix = QFileInfo(StoreFileNames::deletingExtension(source)).fileName() + QLatin1Char('.');
    return own;
}

// Whether the file (folder, name), or the existing file `file`, is one the store owns.
bool owns(const Own& own, const std::optional<Identity>& folder, const QString& name,
          const std::optional<Identity>& file) {
    if (folder && folder == own.folder && (own.names.contains(name) || name.startsWith(own.prefix))) return true;
    if (folder && folder == own.backups) return true;  // anything inside the backups folder
    if (!file) return false;
    if (file == own.backups) return true;
    for (const QString& path : own.paths) {
        if (identity(path) == file) return true;
    }
    // A hard link of a file the store keeps beside itself under its own name.
    const QDir dir(own.folderPath);
    const QStringList siblings =
        dir.entryList({own.prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& sibling : siblings) {
        if (identity(dir.filePath(sibling)) == file) return true;
    }
    return false;
}

// The check on the path's cleaned text, as a standardised path names a file:
// "a/./b/../store.json" is "a/store.json" even where "a/b" does not exist.
// A chain of dangling symbolic links is followed to where it ends.
bool namesStoreFile(QString target, const QList<Own>& owned) {
    target = QDir::cleanPath(absolute(target));
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(target);
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        if (::stat(name.constData(), &info) == 0) break;  // a link that resolves: stat sees through it
        const QString next = QFileInfo(target).symLinkTarget();
        if (next.isEmpty()) break;
        target = next;
    }
    const QFileInfo info(target);
    const std::optional<Identity> folder = identity(info.absolutePath());
    const std::optional<Identity> file = identity(target);
    for (const Own& own : owned) {
        if (owns(own, folder, info.fileName(), file)) return true;
    }
    return false;
}

// The check on what the kernel resolves: the opened folder, the entry in it,
// and where an entry that is a symbolic link points.
bool resolvesToStoreFile(const Target& target, const QList<Own>& owned, int hops) {
    struct stat info {};
    if (::fstat(target.folder(), &info) != 0) return false;
    const Identity folder = identityOf(info);
    const QByteArray name = QFile::encodeName(target.name());
    std::optional<Identity> file;
    if (::fstatat(target.folder(), name.constData(), &info, 0) == 0) file = identityOf(info);
    for (const Own& own : owned) {
        if (owns(own, folder, target.name(), file)) return true;
    }
    if (::fstatat(target.folder(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
        return false;
    if (hops >= kMaxLinkHops) return true;  // a loop of links: refuse rather than guess
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(target.folder(), name.constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return false;
    QString pointed = QFile::decodeName(QByteArray(buffer, n));
    if (!QDir::isAbsolutePath(pointed)) pointed = target.folderPath() + QLatin1Char('/') + pointed;
    const std::optional<Target> next = StoreFileGuard::open(pointed);
    return next && resolvesToStoreFile(*next, owned, hops + 1);
}

QList<Own> ownedBy(const QStringList& storeFiles) {
    QList<Own> owned;
    for (const QString& storeFile : storeFiles) {
        if (!storeFile.isEmpty()) owned.append(ownOf(storeFile));
    }
    return owned;
}

}  // namespace

Target::Target(int folder, QString folderPath, QString name, QString requested)
    : m_folder(folder),
      m_folderPath(std::move(folderPath)),
      m_name(std::move(name)),
      m_requested(std::move(requested)) {}

Target::Target(Target&& other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)),
      m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)),
      m_requested(std::move(other.m_requested)) {}

Target::~Target() {
    if (m_folder >= 0) ::close(m_folder);
}

std::optional<Target> open(const QString& rawTarget) {
    if (rawTarget.isEmpty()) return std::nullopt;
    const QString target = absolute(rawTarget);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString name = target.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    const QString folderText = slash == 0 ? QStringLiteral("/") : target.left(slash);
    const int fd = ::open(QFile::encodeName(folderText).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Target(fd, canonicalPathOf(fd, folderText), name, rawTarget);
}

bool isStoreFile(const Target& target, const QStringList& storeFiles) {
    const QList<Own> owned = ownedBy(storeFiles);
    return namesStoreFile(target.requested(), owned) || resolvesToStoreFile(target, owned, 0);
}

bool isStoreFile(const QString& target, const QStringList& storeFiles) {
    if (target.isEmpty()) return false;
    const QList<Own> owned = ownedBy(storeFiles);
    if (namesStoreFile(target, owned)) return true;
    const std::optional<Target> opened = StoreFileGuard::open(target);
    return opened && resolvesToStoreFile(*opened, owned, 0);
}

}  // namespace qiro::StoreFileGuard
