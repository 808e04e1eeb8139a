#include "QiroCore/Assistant/TalkArchive.h"

#include "QiroCore/Assistant/TalkArchiveText.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

const QString kCancelled = QStringLiteral("Cancelled");

template <typename Value>
Json recordMap(const QMap<QUuid, Value>& map) {
    return recordjson::uuidMap(map, [](const Value& v) { return v.toJson(); });
}

template <typename Value>
QMap<QUuid, Value> recordMapFrom(const Json& value, const std::string& path) {
    return recordjson::uuidMapFrom<Value>(value, path,
                                          [](const Json& v, const std::string& p) { return Value::fromJson(v, p); });
}

}  // namespace

void TalkArchive::markOutcome(const QUuid& pendingID, const QString& outcome) {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->outcome)
            continue;
        if (it->confirmation == pendingID || it->pick == pendingID)
            it->outcome = outcome;
    }
}

void TalkArchive::setPending(std::optional<TalkPending> pending) {
    std::optional<TalkPending> earlier = std::move(m_pending);
    m_pending = std::move(pending);
    if (earlier && (!m_pending || m_pending->id != earlier->id))
        markOutcome(earlier->id, kCancelled);
}

void TalkArchive::settlePending(const QString& outcome) {
    if (!m_pending)
        return;
    markOutcome(m_pending->id, outcome);
    setPending(std::nullopt);
}

Json TalkArchive::toJson() const {
    Json out = Json::object();
    out["messages"] = recordjson::recordList(messages);
    out["commands"] = recordjson::recordList(commands);
    out["firstUse"] = dateToJson(firstUse);
    out["usedAdd"] = usedAdd;
    if (lastResult)
        out["lastResult"] = recordjson::uuidList(*lastResult);
    if (m_pending)
        out["pending"] = m_pending->toJson();
    if (timeZone)
        out["timeZone"] = qiro::toJson(*timeZone);
    if (taskChatProposals)
        out["taskChatProposals"] = recordMap(*taskChatProposals);
    if (taskToolPending)
        out["taskToolPending"] = recordMap(*taskToolPending);
    if (taskToolReferences)
        out["taskToolReferences"] = recordMap(*taskToolReferences);
    return out;
}

QByteArray TalkArchive::encode() const {
    return TalkArchiveText::write(*this);
}

TalkArchive TalkArchive::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkArchive archive(o.date("firstUse"));
    archive.messages = recordjson::recordListFrom<TalkMessage>(o.at("messages"), o.pathOf("messages"));
    archive.commands = recordjson::recordListFrom<TalkCommand>(o.at("commands"), o.pathOf("commands"));
    archive.usedAdd = o.boolean("usedAdd");
    if (const Json* v = o.find("lastResult"))
        archive.lastResult = recordjson::uuidListFrom(*v, o.pathOf("lastResult"));
    if (const Json* v = o.find("pending"))
        archive.m_pending = TalkPending::fromJson(*v, o.pathOf("pending"));
    archive.timeZone = o.optString("timeZone");
    if (const Json* v = o.find("taskChatProposals"))
        archive.taskChatProposals = recordMapFrom<InstructionEdit>(*v, o.pathOf("taskChatProposals"));
    if (const Json* v = o.find("taskToolPending"))
        archive.taskToolPending = recordMapFrom<TalkPending>(*v, o.pathOf("taskToolPending"));
    if (const Json* v = o.find("taskToolReferences"))
        archive.taskToolReferences = recordMapFrom<TaskToolReference>(*v, o.pathOf("taskToolReferences"));
    return archive;
}

}  // namespace qiro
