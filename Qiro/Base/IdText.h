#pragma once
// Ids as QML has them: upper-case UUID text, "" for none (a null id is none).

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

QString idText(const std::optional<QUuid>& id);
// Text that is no UUID, and "", read as none.
std::optional<QUuid> idFromText(const QString& text);

}  // namespace qiro
