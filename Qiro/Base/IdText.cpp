#include "Qiro/Base/IdText.h"

#include "QiroCore/Foundation/Json.h"

namespace qiro {

QString idText(const std::optional<QUuid>& id) {
    return id && !id->isNull() ? uuidString(*id) : QString();
}

std::optional<QUuid> idFromText(const QString& text) {
    const QUuid id = text.isEmpty() ? QUuid() : parseUuid(text);
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

}  // namespace qiro
