#include "QiroCore/Assistant/TalkEntityRow.h"

namespace qiro {

TalkEntityRow TalkEntityRow::fresh(QString kind, QString title, QString detail) {
    return TalkEntityRow{QUuid::createUuid(), std::move(kind), std::move(title), std::move(detail)};
}

Json TalkEntityRow::toJson() const {
    Json out = Json::object();
    out["id"] = uuidToJson(id);
    out["kind"] = qiro::toJson(kind);
    out["title"] = qiro::toJson(title);
    out["detail"] = qiro::toJson(detail);
    return out;
}

TalkEntityRow TalkEntityRow::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    QUuid id = o.uuid("id");
    QString kind = o.string("kind");
    QString title = o.string("title");
    QString detail = o.string("detail");
    return TalkEntityRow{id, std::move(kind), std::move(title), std::move(detail)};
}

}  // namespace qiro
