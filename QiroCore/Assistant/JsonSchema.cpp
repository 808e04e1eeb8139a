#include "QiroCore/Assistant/JsonSchema.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qiro::jsonschema {

namespace {

Json typed(const char* type) {
    Json o = Json::object();
    o["type"] = type;
    return o;
}

}  // namespace

Json string() {
    return typed("string");
}

Json boolean() {
    return typed("boolean");
}

Json integer(std::int64_t minimum, std::int64_t maximum) {
    Json o = typed("integer");
    o["minimum"] = minimum;
    o["maximum"] = maximum;
    return o;
}

Json array(Json items, int maxItems) {
    Json o = typed("array");
    o["items"] = std::move(items);
    o["maxItems"] = maxItems;
    return o;
}

Json stringEnum(const QStringList& values) {
    Json o = typed("string");
    Json list = Json::array();
    for (const QString& v : values) list.push_back(v.toStdString());
    o["enum"] = std::move(list);
    return o;
}

Json closedObject(Json properties) {
    std::vector<std::string> names;
    for (const auto& [key, _] : properties.items()) names.push_back(key);
    // Byte order of UTF-8 is code point order; the names are ASCII, so also UTF-16 order.
    std::sort(names.begin(), names.end());
    Json required = Json::array();
    for (const std::string& name : names) required.push_back(name);
    Json o = typed("object");
    o["additionalProperties"] = false;
    o["properties"] = std::move(properties);
    o["required"] = std::move(required);
    return o;
}

}  // namespace qiro::jsonschema
