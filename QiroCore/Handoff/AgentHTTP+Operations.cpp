// The requests the hand-off link makes through the transport.

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentHTTP.h"

namespace qiro {

namespace {

QByteArray jsonBytes(const Json& value) { return QByteArray::fromStdString(writeJson(value)); }

AgentError notTheShape(const QString& path, const char* why) {
    return AgentError(AgentError::Code::cannotParseResponse, path + QStringLiteral(": ") + QString::fromLatin1(why));
}

// A string member, or the fallback when it is missing or of another type.
QString textOr(const Json& object, const char* key, const QString& fallback = {}) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}

}  // namespace

QCoro::Task<void> AgentHTTP::enroll(QString code, CancelToken cancel) {
    // The endpoint rule comes before the key file, here too: a refused address never makes a key.
    if (!m_endpoint.acceptedByTransport(m_loopbackProbe))
        throw AgentError(AgentError::Code::badURL, QStringLiteral("the hand-off server address is not accepted"));
    loadKey();
    Json body = Json::object();
    body["code"] = code.toStdString();
    body["publicKey"] = m_publicKey->toStdString();
    co_await fetchSigned(QStringLiteral("/v1/enroll"), jsonBytes(body), false, cancel);
}

QCoro::Task<void> AgentHTTP::send(AgentCommand command, CancelToken cancel) {
    co_await fetchSigned(command.path, command.encoded(), false, cancel);
}

QCoro::Task<QByteArray> AgentHTTP::talk(QString json, CancelToken cancel) {
    Body reply = co_await fetchSigned(QStringLiteral("/v1/talk"), json.toUtf8(), false, cancel);
    co_return std::move(reply.bytes);
}

QCoro::Task<std::vector<Json>> AgentHTTP::postObject(QString path, Json object, QString key, CancelToken cancel) {
    const QByteArray reply = (co_await fetchSigned(path, jsonBytes(object), false, cancel)).bytes;
    Json parsed;
    try {
        parsed = parseJson(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
    } catch (const JsonError& e) {
        throw AgentError(AgentError::Code::dataCorrupted, path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    const std::string member = key.toStdString();
    if (!parsed.is_object() || !parsed.contains(member) || !parsed[member].is_array())
        throw notTheShape(path, "no array under the expected member");
    std::vector<Json> objects;
    for (const Json& element : parsed[member]) {
        if (!element.is_object()) throw notTheShape(path, "an element is not an object");
        objects.push_back(element);
    }
    co_return objects;
}

QCoro::Task<QList<AgentListItem>> AgentHTTP::list(AgentListRequest request, CancelToken cancel) {
    Json body = Json::object();
    body["sentence"] = request.sentence.toStdString();
    body["said"] = request.said.toStdString();
    body["projects"] = toJson(request.projects);
    body["labels"] = toJson(request.labels);
    body["today"] = request.today.toStdString();
    const std::vector<Json> objects =
        co_await postObject(QStringLiteral("/v1/list"), std::move(body), QStringLiteral("items"), cancel);
    QList<AgentListItem> items;
    for (const Json& object : objects) {
        const auto title = object.find("title");
        const auto qiro = object.find("qiro");
        if (object.empty() || title == object.end() || !title->is_string() || qiro == object.end() || !qiro->is_boolean())
            continue;
        AgentListItem item;
        item.title = QString::fromStdString(title->get<std::string>());
        item.project = textOr(object, "project");
        item.due = textOr(object, "due");
        item.label = textOr(object, "label");
        item.qiro = qiro->get<bool>();
        if (const auto priority = object.find("priority"); priority != object.end()) {
            try {
                item.priority = jsonInteger(*priority, "priority");
            } catch (const JsonError&) {
                item.priority = 4;
            }
        }
        items.push_back(std::move(item));
    }
    co_return items;
}

QCoro::Task<BriefEdit> AgentHTTP::briefEdit(QString said, QString project, QString brief, CancelToken cancel) {
    Json body = Json::object();
    body["said"] = said.toStdString();
    body["project"] = project.toStdString();
    body["brief"] = brief.toStdString();
    const std::vector<Json> edits =
        co_await postObject(QStringLiteral("/v1/brief"), std::move(body), QStringLiteral("edits"), cancel);
    if (edits.empty()) throw notTheShape(QStringLiteral("/v1/brief"), "no edit in the reply");
    const Json& first = edits.front();
    const auto why = first.find("why");
    if (why == first.end() || !why->is_string()) throw notTheShape(QStringLiteral("/v1/brief"), "the edit has no reason");
    co_return BriefEdit{QString::fromStdString(why->get<std::string>()), textOr(first, "old"), textOr(first, "add"),
                        textOr(first, "section")};
}

QCoro::Task<AgentEventPage> AgentHTTP::events(std::int64_t after, CancelToken cancel) {
    const QString path = QStringLiteral("/v1/events?after=") + QString::number(after);
    // A page past the cap is read as far as the cap: one oversized event must
    // not hold up the stream.
    const Body reply = co_await fetchSigned(path, std::nullopt, true, cancel);
    try {
        co_return AgentEventPage::read(std::string_view(reply.bytes.constData(), static_cast<std::size_t>(reply.bytes.size())),
                                       after, reply.cut);
    } catch (const JsonError& e) {
        if (reply.cut) throw AgentError(AgentError::Code::dataLengthExceedsMaximum, path);
        throw AgentError(AgentError::Code::dataCorrupted, path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace qiro
