#pragma once
// The default reminder: when on, every task due at a time is reminded
// `minutesBefore` minutes before it, except the tasks in `excludedTaskIDs`.
// JSON: {"isEnabled": bool, "minutesBefore": int, "excludedTaskIDs": [UUID]}, all
// three keys required; the ids are written in ascending text order so that equal
// settings always write the same bytes.

#include "QiroCore/Foundation/Json.h"

#include <QSet>
#include <QUuid>
#include <cstdint>

namespace qiro {

class Hasher;

struct ReminderSettings {
    bool isEnabled = true;
    std::int64_t minutesBefore = 30;
    QSet<QUuid> excludedTaskIDs;

    Json toJson() const;
    static ReminderSettings fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    // Field by field; the exclusions as a set.
    friend bool operator==(const ReminderSettings&, const ReminderSettings&) = default;
};

// The excluded ids in ascending text order (upper case), for writing and hashing.
QList<QUuid> sortedIDs(const QSet<QUuid>& ids);

}  // namespace qiro
