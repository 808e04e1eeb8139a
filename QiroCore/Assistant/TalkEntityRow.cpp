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

Json TalkEntityRow::listToJson(const QList<TalkEntityRow>& rows) {
    Json out = Json::array();
    for (const TalkEntityRow& row : rows)
        out.push_back(row.toJson());
    return out;
}

QList<TalkEntityRow> TalkEntityRow::listFromJson(const Json& value, const std::string& path) {
    if (!value.is_array())
        throw JsonError(path, "expected an array");
    QList<TalkEntityRow> out;
    std::size_t i = 0;
    for (const Json& e : value)
        out.append(fromJson(e, indexPath(path, i++)));
    return out;
}

}  // namespace qiro
