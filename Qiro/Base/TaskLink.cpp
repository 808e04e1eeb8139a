#include "Qiro/Base/TaskLink.h"

#include <QUrl>

namespace qiro {

std::optional<QUuid> taskIdFromLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("kiv") || url.host() != QLatin1String("task"))
        return std::nullopt;
    const QString path = url.path();
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    const QUuid id = QUuid::fromString(last);
    if (id.isNull())
        return std::nullopt;
    return id;
}

QString taskLink(const QUuid& id) {
    return QStringLiteral("kiv://task/") + id.toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace qiro
