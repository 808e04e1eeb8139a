#include "QiroCore/Rules/ReminderSettings.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Rules/RuleOrder.h"

#include <algorithm>

namespace qiro {

Reminder ReminderSettings::defaultReminder(const TaskItem& task) const {
    return Reminder(task.id(), task.id(), Reminder::Kind::relative(std::max<std::int64_t>(minutesBefore, 0)));
}

QList<Reminder> ReminderSettings::effectiveReminders(const TaskItem& task, const QList<Reminder>& stored) const {
    if (!isEnabled || !task.due() || !task.due()->hasTime || excludedTaskIDs.contains(task.id()))
        return stored;
    const Reminder::Kind kind = Reminder::Kind::relative(std::max<std::int64_t>(minutesBefore, 0));
    for (const Reminder& r : stored)
        if (r.kind == kind)
            return stored;
    QList<Reminder> out;
    out.reserve(stored.size() + 1);
    out.append(defaultReminder(task));
    out.append(stored);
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
    ReminderSettings out;
    out.isEnabled = o.boolean("isEnabled");
    out.minutesBefore = o.integer("minutesBefore");
    const Json& ids = o.array("excludedTaskIDs");
    const std::string idsPath = o.pathOf("excludedTaskIDs");
    std::size_t i = 0;
    for (const Json& id : ids)
        out.excludedTaskIDs.insert(jsonUuid(id, indexPath(idsPath, i++)));
    return out;
}

void ReminderSettings::hashInto(Hasher& h) const {
    h.add(isEnabled);
    h.add(minutesBefore);
    const QList<QUuid> ids = sortedIDs(excludedTaskIDs);
    h.addWord(static_cast<std::uint64_t>(ids.size()));
    for (const QUuid& id : ids)
        h.add(id);
}

QList<QUuid> sortedIDs(const QSet<QUuid>& ids) {
    QList<QUuid> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end(), ruleorder::uuidTextLess);
    return out;
}

}  // namespace qiro
