#include "QiroCore/Store/ReminderSettings.h"

#include "QiroCore/Model/Hasher.h"

#include <algorithm>

namespace qiro {

QList<QUuid> sortedIDs(const QSet<QUuid>& ids) {
    QList<QUuid> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end(),
              [](const QUuid& a, const QUuid& b) { return uuidString(a) < uuidString(b); });
    return out;
}

Json ReminderSettings::toJson() const {
    Json o = Json::object();
    o["isEnabled"] = isEnabled;
    o["minutesBefore"] = minutesBefore;
    Json ids = Json::array();
    for (const QUuid& id : sortedIDs(excludedTaskIDs))
        ids.push_back(uuidToJson(id));
    o["excludedTaskIDs"] = std::move(ids);
    return o;
}

ReminderSettings ReminderSettings::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const bool enabled = o.boolean("isEnabled");
    const std::int64_t minutes = o.integer("minutesBefore");
    const Json& list = o.array("excludedTaskIDs");
    if (!list.is_array())
        o.fail("excludedTaskIDs", "expected an array");
    QSet<QUuid> ids;
    std::size_t i = 0;
    for (const Json& e : list)
        ids.insert(jsonUuid(e, indexPath(o.pathOf("excludedTaskIDs"), i++)));
    ReminderSettings s;
    s.isEnabled = enabled;
    s.minutesBefore = minutes;
    s.excludedTaskIDs = std::move(ids);
    return s;
}

void ReminderSettings::hashInto(Hasher& h) const {
    h.add(isEnabled);
    h.add(minutesBefore);
    h.addList(sortedIDs(excludedTaskIDs));
}

}  // namespace qiro
