#include "QiroCore/Persistence/Files/StoreFileNames.h"

namespace qiro::StoreFileNames {

QString deletingExtension(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) return path;
    return path.left(dot);
}

QString replacingExtension(const QString& path, const QString& extension) {
    return deletingExtension(path) + QLatin1Char('.') + extension;
}

QString jsonSource(const QString& storeFile) {
    const qsizetype slash = storeFile.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = storeFile.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1 && storeFile.mid(dot + 1) == QLatin1String("sqlite"))
        return replacingExtension(storeFile, QStringLiteral("json"));
    return storeFile;
}

QString sqlite(const QString& storeFile) {
    return replacingExtension(storeFile, QStringLiteral("sqlite"));
}

QStringList ownPaths(const QString& storeFile) {
    const QString source = jsonSource(storeFile);
    const QString database = sqlite(source);
    const QString views = replacingExtension(source, QStringLiteral("views.json"));
    return {
        source,
        storeFile,
        database,
        database + QStringLiteral("-wal"),
        database + QStringLiteral("-shm"),
        database + QStringLiteral("-journal"),
        replacingExtension(source, QStringLiteral("pending-completions.json")),
        views,
        views + QStringLiteral(".talk.json"),
        replacingExtension(views, QStringLiteral("calendar.json")),
        replacingExtension(source, QStringLiteral("backups")),
    };
}

}  // namespace qiro::StoreFileNames
