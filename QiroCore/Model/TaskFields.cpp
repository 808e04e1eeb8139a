#include "QiroCore/Model/TaskFields.h"

#include "QiroCore/Foundation/JsonText.h"
#include "QiroCore/Foundation/Text.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"
#include "QiroCore/Model/TaskKeys.h"

#include <array>
#include <cmath>
#include <cstring>

namespace qiro {

namespace {

using namespace taskkeys;

// Where a task's error points; built only when there is an error to report.
struct Where {
    const std::string& base;
    std::string at(std::string_view key) const { return base.empty() ? std::string(key) : base + "." + std::string(key); }
};

// The fast paths below fall back to the Json layer's readers, which throw the
// right error, only when the value is not what is expected.
QString readString(const Json& v, const Where& w, std::string_view key) {
    if (v.is_string())
        return text::fromUtf8(v.get_ref<const std::string&>());
    return jsonString(v, w.at(key));
}

QUuid readUuid(const Json& v, const Where& w, std::string_view key) {
    if (v.is_string()) {
        const QUuid id = parseUuid(std::string_view(v.get_ref<const std::string&>()));
        if (!id.isNull())
            return id;
    }
    return jsonUuid(v, w.at(key));
}

Instant readDate(const Json& v, const Where& w, std::string_view key) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d))
            return {d};
    }
    return jsonDate(v, w.at(key));
}

double readNumber(const Json& v, const Where& w, std::string_view key) {
    if (v.is_number())
        return v.get<double>();
    return jsonNumber(v, w.at(key));
}

bool readBool(const Json& v, const Where& w, std::string_view key) {
    if (v.is_boolean())
        return v.get<bool>();
    return jsonBoolean(v, w.at(key));
}

void appendNumber(std::string& out, double v, std::string_view key) {
    if (!std::isfinite(v))
        recordjson::finiteNumber(v, key);  // throws
    jsontext::appendDouble(out, v);
}

void appendKey(std::string& out, bool& first, std::string_view key) {
    if (!first)
        out += ',';
    first = false;
    out += '"';
    out += key;
    out += "\":";
}

}  // namespace

TaskFields::TaskFields(QUuid id, QString content, QString description, Priority priority, QUuid projectID,
                       std::optional<QUuid> parentID, QStringList labels, std::optional<Due> due, Instant createdAt,
                       double childOrder, double dayOrder)
    : id(id), projectID(projectID), parentID(parentID), content(std::move(content)),
      description(std::move(description)), labels(std::move(labels)), due(std::move(due)), createdAt(createdAt),
      childOrder(childOrder), dayOrder(dayOrder), priority(priority) {}

Json TaskFields::toJson() const {
    Json o = Json::object();
    o.get_ref<Json::object_t&>().reserve(12);
    auto put = [&o](Field f, Json v) { o.get_ref<Json::object_t&>().emplace_back(kKeys[f].shortKey, std::move(v)); };
    put(fId, uuidToJson(id));
    put(fContent, qiro::toJson(content));
    if (!description.isEmpty())
        put(fDescription, qiro::toJson(description));
    if (priority != Priority::p4)
        put(fPriority, rawValue(priority));
    put(fProjectID, uuidToJson(projectID));
    if (parentID)
        put(fParentID, uuidToJson(*parentID));
    if (!labels.isEmpty())
        put(fLabels, recordjson::stringList(labels));
    if (due)
        put(fDue, due->toJson());
    if (startDate)
        put(fStartDate, recordjson::date(*startDate, "sd"));
    if (sectionID)
        put(fSectionID, uuidToJson(*sectionID));
    if (completedByOrlo)
        put(fCompletedByOrlo, *completedByOrlo);
    if (unread)
        put(fUnread, *unread);
    put(fCreatedAt, recordjson::date(createdAt, "t"));
    if (completedAt)
        put(fCompletedAt, recordjson::date(*completedAt, "x"));
    if (childOrder != 0)
        put(fChildOrder, recordjson::finiteNumber(childOrder, "o"));
    if (dayOrder != 0)
        put(fDayOrder, recordjson::finiteNumber(dayOrder, "y"));
    if (isCollapsed)
        put(fIsCollapsed, true);
    if (result())
        put(fResult, result()->toJson());
    if (kivNoteBlock())
        put(fKivNoteBlock, kivNoteBlock()->toJson());
    if (question())
        put(fQuestion, question()->toJson());
    if (status != TaskStatus::open)
        put(fStatus, recordjson::rawJson(rawValue(status)));
    if (assignee())
        put(fAssignee, qiro::toJson(*assignee()));
    if (origin())
        put(fOrigin, qiro::toJson(*origin()));
    return o;
}

void TaskFields::appendJson(std::string& out) const {
    bool first = true;
    out += '{';
    appendKey(out, first, "i");
    jsontext::appendUuid(out, id);
    appendKey(out, first, "c");
    jsontext::appendString(out, content);
    if (!description.isEmpty()) {
        appendKey(out, first, "n");
        jsontext::appendString(out, description);
    }
    if (priority != Priority::p4) {
        appendKey(out, first, "p");
        out += static_cast<char>('0' + rawValue(priority));
    }
    appendKey(out, first, "j");
    jsontext::appendUuid(out, projectID);
    if (parentID) {
        appendKey(out, first, "a");
        jsontext::appendUuid(out, *parentID);
    }
    if (!labels.isEmpty()) {
        appendKey(out, first, "l");
        out += '[';
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i)
                out += ',';
            jsontext::appendString(out, labels[i]);
        }
        out += ']';
    }
    if (due) {
        appendKey(out, first, "d");
        out += "{\"d\":";
        appendNumber(out, due->date.secondsSince2001, "d.d");
        if (due->hasTime)
            out += ",\"t\":true";
        out += ",\"s\":";
        jsontext::appendString(out, due->string);
        if (due->isRecurring)
            out += ",\"r\":true";
        out += '}';
    }
    if (startDate) {
        appendKey(out, first, "sd");
        appendNumber(out, startDate->secondsSince2001, "sd");
    }
    if (sectionID) {
        appendKey(out, first, "sc");
        jsontext::appendUuid(out, *sectionID);
    }
    if (completedByOrlo) {
        appendKey(out, first, "bo");
        out += *completedByOrlo ? "true" : "false";
    }
    if (unread) {
        appendKey(out, first, "un");
        out += *unread ? "true" : "false";
    }
    appendKey(out, first, "t");
    appendNumber(out, createdAt.secondsSince2001, "t");
    if (completedAt) {
        appendKey(out, first, "x");
        appendNumber(out, completedAt->secondsSince2001, "x");
    }
    if (childOrder != 0) {
        appendKey(out, first, "o");
        appendNumber(out, childOrder, "o");
    }
    if (dayOrder != 0) {
        appendKey(out, first, "y");
        appendNumber(out, dayOrder, "y");
    }
    if (isCollapsed) {
        appendKey(out, first, "k");
        out += "true";
    }
    // The assistant's records are rare on a task; the tree writer keeps them exact.
    if (result()) {
        appendKey(out, first, "r");
        out += writeJson(result()->toJson());
    }
    if (kivNoteBlock()) {
        appendKey(out, first, "kn");
        out += writeJson(kivNoteBlock()->toJson());
    }
    if (question()) {
        appendKey(out, first, "q");
        out += writeJson(question()->toJson());
    }
    if (status != TaskStatus::open) {
        appendKey(out, first, "s");
        out += '"';
        out += rawValue(status);
        out += '"';
    }
    if (assignee()) {
        appendKey(out, first, "as");
        jsontext::appendString(out, *assignee());
    }
    if (origin()) {
        appendKey(out, first, "or");
        jsontext::appendString(out, *origin());
    }
    out += '}';
}

TaskFields TaskFields::fromJson(const Json& value, const std::string& path) {
    if (!value.is_object())
        JsonObject(value, path);  // throws the type error

    // One pass over the object: remember, per field, the value under its short
    // key and under its long key. Null counts as absent.
    std::array<const Json*, kFieldCount> shortValue{};
    std::array<const Json*, kFieldCount> longValue{};
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it->is_null())
            continue;
        const std::string& key = it.key();
        int f = fieldOfShortKey(key);
        if (f >= 0) {
            shortValue[f] = &*it;
            continue;
        }
        f = fieldOfLongKey(key);
        if (f >= 0)
            longValue[f] = &*it;
    }
    const Where where{path};
    // The value a field reads and the key it came from; the short key wins.
    auto pick = [&](Field f, std::string_view& key) -> const Json* {
        if (shortValue[f]) {
            key = kKeys[f].shortKey;
            return shortValue[f];
        }
        key = kKeys[f].longKey;
        return longValue[f];
    };
    auto required = [&](Field f, std::string_view& key) -> const Json& {
        const Json* v = pick(f, key);
        if (!v)
            throw JsonError(where.at(kKeys[f].longKey), "missing");
        return *v;
    };

    TaskFields t;
    std::string_view key;
    {
        const Json& v = required(fId, key);
        t.id = readUuid(v, where, key);
    }
    {
        const Json& v = required(fContent, key);
        t.content = readString(v, where, key);
    }
    {
        const Json& v = required(fProjectID, key);
        t.projectID = readUuid(v, where, key);
    }
    if (const Json* v = pick(fDescription, key))
        t.description = readString(*v, where, key);
    if (const Json* v = pick(fPriority, key)) {
        const std::int64_t raw = v->is_number_integer() ? v->get<std::int64_t>() : jsonInteger(*v, where.at(key));
        const std::optional<Priority> p = priorityFromRaw(raw);
        if (!p)
            throw JsonError(where.at(key), "priority must be 1 to 4, found " + std::to_string(raw));
        t.priority = *p;
    }
    if (const Json* v = pick(fParentID, key))
        t.parentID = readUuid(*v, where, key);
    if (const Json* v = pick(fLabels, key))
        t.labels = recordjson::stringListFrom(*v, where.at(key));
    if (const Json* v = pick(fDue, key))
        t.due = Due::fromJson(*v, where.at(key));
    if (const Json* v = pick(fStartDate, key))
        t.startDate = readDate(*v, where, key);
    if (const Json* v = pick(fSectionID, key))
        t.sectionID = readUuid(*v, where, key);
    if (const Json* v = pick(fCompletedByOrlo, key))
        t.completedByOrlo = readBool(*v, where, key);
    if (const Json* v = pick(fUnread, key))
        t.unread = readBool(*v, where, key);
    {
        const Json& v = required(fCreatedAt, key);
        t.createdAt = readDate(v, where, key);
    }
    if (const Json* v = pick(fCompletedAt, key))
        t.completedAt = readDate(*v, where, key);
    if (const Json* v = pick(fChildOrder, key))
        t.childOrder = readNumber(*v, where, key);
    if (const Json* v = pick(fDayOrder, key))
        t.dayOrder = readNumber(*v, where, key);
    if (const Json* v = pick(fIsCollapsed, key))
        t.isCollapsed = readBool(*v, where, key);
    if (const Json* v = pick(fResult, key))
        t.setResult(TaskResult::fromJson(*v, where.at(key)));
    if (const Json* v = pick(fKivNoteBlock, key))
        t.setKivNoteBlock(KivNoteBlock::fromJson(*v, where.at(key)));
    if (const Json* v = pick(fQuestion, key))
        t.setQuestion(AgentQuestion::fromJson(*v, where.at(key)));
    if (const Json* v = pick(fStatus, key))
        t.status = recordjson::enumFrom<TaskStatus>(*v, where.at(key),
                                                    [](std::string_view s) { return taskStatusFromRaw(s); });
    if (const Json* v = pick(fAssignee, key))
        t.setAssignee(readString(*v, where, key));
    if (const Json* v = pick(fOrigin, key))
        t.setOrigin(readString(*v, where, key));
    return t;
}

void TaskFields::hashInto(Hasher& h) const {
    h.add(id);
    h.add(content);
    h.add(description);
    h.add(static_cast<std::int64_t>(rawValue(priority)));
    h.add(projectID);
    h.add(parentID);
    h.add(labels);
    h.add(due);
    h.add(startDate);
    h.add(sectionID);
    h.add(completedByOrlo);
    h.add(unread);
    h.add(createdAt);
    h.add(completedAt);
    h.add(childOrder);
    h.add(dayOrder);
    h.add(isCollapsed);
    h.add(result());
    h.add(directRun());
    h.add(kivNoteBlock());
    h.add(question());
    h.add(rawValue(status));
    h.add(assignee());
    h.add(origin());
}

bool operator==(const TaskFields& a, const TaskFields& b) {
    return a.id == b.id && sameText(a.content, b.content) && sameText(a.description, b.description) &&
           a.priority == b.priority && a.projectID == b.projectID && a.parentID == b.parentID &&
           sameTexts(a.labels, b.labels) && a.due == b.due && a.startDate == b.startDate &&
           a.sectionID == b.sectionID && a.completedByOrlo == b.completedByOrlo && a.unread == b.unread &&
           a.createdAt == b.createdAt && a.completedAt == b.completedAt && a.childOrder == b.childOrder &&
           a.dayOrder == b.dayOrder && a.isCollapsed == b.isCollapsed && a.result() == b.result() &&
           a.directRun() == b.directRun() && a.kivNoteBlock() == b.kivNoteBlock() && a.question() == b.question() &&
           a.status == b.status && sameText(a.assignee(), b.assignee()) && sameText(a.origin(), b.origin());
}

}  // namespace qiro
