#pragma once
// Task links: "kiv://task/<id>" names one task by its UUID.

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

// The task id of a task link: scheme "kiv", host "task", the id from the last
// path component (either case). None for anything else: another
// scheme or host, a missing or malformed id, the nil UUID.
std::optional<QUuid> taskIdFromLink(const QString& link);

// "kiv://task/<ID>" with the id upper case, as links are written.
QString taskLink(const QUuid& id);

}  // namespace qiro
