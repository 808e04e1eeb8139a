#include "Qiro/Platform/FileBeside.h"

#include <QDir>
#include <QFileInfo>

namespace qiro {

std::optional<QString> fileBesideViewPreferences(const std::optional<QString>& mainFile, const QString& kind) {
    if (!mainFile)
        return std::nullopt;
    const QFileInfo info(*mainFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + u'.' + kind + QStringLiteral(".json"));
}

}  // namespace qiro
