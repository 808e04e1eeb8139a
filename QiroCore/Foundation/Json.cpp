#include "QiroCore/Foundation/Json.h"

#include "QiroCore/Foundation/Text.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qiro {

namespace {

const char* typeName(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a Boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

[[noreturn]] void typeFail(const Json& v, const std::string& path, const char* expected) {
    throw JsonError(path, std::string("expected ") + expected + ", found " + typeName(v));
}

std::string joinPath(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string out = path;
    out += '.';
    out += key;
    return out;
}

// Parses ISO-8601 text ("2025-03-14T09:00:00Z", with or without fractions or an offset;
// a bare date is midnight UTC). Returns false when the text is not such a date.
bool parseIsoDate(const std::string& text, Instant& out) {
    const QString s = QString::fromStdString(text);
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) return false;
    if (dt.timeSpec() == Qt::LocalTime) dt.setTimeSpec(Qt::UTC);  // no zone given: UTC
    out = Instant::fromDateTime(dt);
    return true;
}

// Writes a value with its object keys in byte order, compact, every "/" inside a
// string escaped as "\/". Scalars go through nlohmann's own serializer, so the
// text is exactly what dumping a key-sorted copy gives, without building one.
class SortedWriter {
public:
    explicit SortedWriter(std::string& out)
        : m_out(out), m_serializer(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::strict) {}

    void write(const Json& v) {
        switch (v.type()) {
        case Json::value_t::object: {
            std::vector<const std::pair<const std::string, Json>*> members;
            members.reserve(v.size());
            for (const auto& member : v.get_ref<const Json::object_t&>())
                members.push_back(&member);
            std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
            m_out += '{';
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                scalar(Json(members[i]->first));
                m_out += ':';
                write(members[i]->second);
            }
            m_out += '}';
            return;
        }
        case Json::value_t::array:
            m_out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                write(v[i]);
            }
            m_out += ']';
            return;
        default: scalar(v); return;
        }
    }

private:
    void scalar(const Json& v) {
        const std::size_t start = m_out.size();
        m_serializer.dump(v, false, false, 0);
        if (v.is_string() && m_out.find('/', start) != std::string::npos) {
            std::string escaped;
            escaped.reserve(m_out.size() - start + 8);
            for (std::size_t i = start; i < m_out.size(); ++i) {
                if (m_out[i] == '/')
                    escaped += '\\';
                escaped += m_out[i];
            }
            m_out.replace(start, std::string::npos, escaped);
        }
    }

    std::string& m_out;
    nlohmann::detail::serializer<Json> m_serializer;
};

}  // namespace

JsonError::JsonError(std::string path, const std::string& problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem), m_path(std::move(path)), m_problem(problem) {}

Json parseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError({}, std::string("not valid JSON (at byte ") + std::to_string(e.byte) + ")");
    } catch (const Json::exception&) {
        // e.g. a number too large for a double ("1e400")
        throw JsonError({}, "not valid JSON (a number is out of range)");
    }
}

std::string writeJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string writePrettyJson(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string writeSortedJson(const Json& value) {
    std::string out;
    SortedWriter(out).write(value);
    return out;
}

QString uuidString(const QUuid& id) {
    // Hex digits only: an ASCII upper-casing, not QString's Unicode one (a
    // board or list turns thousands of ids into text at a time).
    return QString::fromLatin1(id.toByteArray(QUuid::WithoutBraces).toUpper());
}

Json toJson(const QString& s) {
    return text::toUtf8String(s);
}

Json uuidToJson(const QUuid& id) {
    return uuidString(id).toStdString();
}

Json dateToJson(Instant t) {
    return t.secondsSince2001;
}

namespace {

// The value of one hexadecimal digit, or -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

QUuid parseUuid(std::string_view text) {
    // Read in place: stores and transcripts hold many thousands of ids, and
    // QUuid::fromString would check and convert every one of them again.
    if (text.size() != 36) return {};
    std::uint8_t bytes[16];
    std::size_t at = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return {};
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes[at++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    const auto word = [&](int from, int count) {
        std::uint32_t value = 0;
        for (int k = 0; k < count; ++k) value = value << 8 | bytes[from + k];
        return value;
    };
    return QUuid(word(0, 4), static_cast<ushort>(word(4, 2)), static_cast<ushort>(word(6, 2)), bytes[8], bytes[9],
                 bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

QUuid parseUuid(const QString& text) {
    return parseUuid(std::string_view(text.toLatin1().constData(), static_cast<std::size_t>(text.size())));
}

Json payloadCase(std::string_view caseName, Json payload, std::string_view payloadKey) {
    Json inner = Json::object();
    inner[std::string(payloadKey)] = std::move(payload);
    Json outer = Json::object();
    outer[std::string(caseName)] = std::move(inner);
    return outer;
}

std::string indexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const Json* jsonMember(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

QString jsonString(const Json& v, const std::string& path) {
    if (!v.is_string()) typeFail(v, path, "a string");
    return text::fromUtf8(v.get_ref<const std::string&>());
}

std::int64_t jsonInteger(const Json& v, const std::string& path) {
    // is_number_integer() is also true for unsigned values: test those first.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) throw JsonError(path, "integer out of range");
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18)
            throw JsonError(path, "expected an integer, found a fraction");
        return static_cast<std::int64_t>(d);
    }
    typeFail(v, path, "an integer");
}

double jsonNumber(const Json& v, const std::string& path) {
    if (!v.is_number()) typeFail(v, path, "a number");
    return v.get<double>();
}

bool jsonBoolean(const Json& v, const std::string& path) {
    if (!v.is_boolean()) typeFail(v, path, "a Boolean");
    return v.get<bool>();
}

QUuid jsonUuid(const Json& v, const std::string& path) {
    if (!v.is_string()) typeFail(v, path, "a UUID string");
    const QUuid id = parseUuid(std::string_view(v.get_ref<const std::string&>()));
    if (id.isNull() && v.get_ref<const std::string&>() != "00000000-0000-0000-0000-000000000000")
        throw JsonError(path, "not a UUID: \"" + v.get_ref<const std::string&>().substr(0, 40) + "\"");
    return id;
}

Instant jsonDate(const Json& v, const std::string& path) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw JsonError(path, "date is not a finite number");
        return {d};
    }
    if (v.is_string()) {
        Instant t;
        if (parseIsoDate(v.get_ref<const std::string&>(), t)) return t;
        throw JsonError(path, "Bad date " + v.get_ref<const std::string&>().substr(0, 40));
    }
    typeFail(v, path, "a date");
}

std::pair<std::string, const Json*> jsonPayloadCase(const Json& v, const std::string& path) {
    if (!v.is_object()) typeFail(v, path, "an object with one case");
    if (v.size() != 1) throw JsonError(path, "expected exactly one case key, found " + std::to_string(v.size()));
    auto it = v.begin();
    return {it.key(), &it.value()};
}

// MARK: JsonObject

JsonObject::JsonObject(const Json& value, std::string path) : m_value(&value), m_path(std::move(path)) {
    if (!value.is_object()) typeFail(value, m_path, "an object");
}

std::string JsonObject::pathOf(std::string_view key) const { return joinPath(m_path, key); }

void JsonObject::fail(std::string_view key, const std::string& problem) const {
    throw JsonError(pathOf(key), problem);
}

bool JsonObject::has(std::string_view key) const { return m_value->contains(key); }

bool JsonObject::isNull(std::string_view key) const {
    auto it = m_value->find(key);
    return it != m_value->end() && it->is_null();
}

const Json* JsonObject::find(std::string_view key) const {
    auto it = m_value->find(key);
    if (it == m_value->end() || it->is_null()) return nullptr;
    return &*it;
}

const Json& JsonObject::at(std::string_view key) const {
    auto it = m_value->find(key);
    if (it == m_value->end()) fail(key, "missing");
    if (it->is_null()) fail(key, "is null");
    return *it;
}

// The readers below test the common, well-typed case first and build the
// key's path only for an error: a record of many fields is read without one
// path string per field.
QString JsonObject::string(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_string()) return text::fromUtf8(v.get_ref<const std::string&>());
    return jsonString(v, pathOf(key));
}
bool JsonObject::boolean(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_boolean()) return v.get<bool>();
    return jsonBoolean(v, pathOf(key));
}
std::int64_t JsonObject::integer(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    return jsonInteger(v, pathOf(key));
}
double JsonObject::number(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_number()) return v.get<double>();
    return jsonNumber(v, pathOf(key));
}
QUuid JsonObject::uuid(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_string()) {
        const QUuid id = parseUuid(std::string_view(v.get_ref<const std::string&>()));
        if (!id.isNull()) return id;
    }
    return jsonUuid(v, pathOf(key));
}
Instant JsonObject::date(std::string_view key) const {
    const Json& v = at(key);
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d)) return {d};
    }
    return jsonDate(v, pathOf(key));
}
JsonObject JsonObject::object(std::string_view key) const { return JsonObject(at(key), pathOf(key)); }

const Json& JsonObject::array(std::string_view key) const {
    const Json& v = at(key);
    if (!v.is_array()) typeFail(v, pathOf(key), "an array");
    return v;
}

std::optional<QString> JsonObject::optString(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_string()) return text::fromUtf8(v->get_ref<const std::string&>());
    return jsonString(*v, pathOf(key));
}
std::optional<bool> JsonObject::optBoolean(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    return jsonBoolean(*v, pathOf(key));
}
std::optional<std::int64_t> JsonObject::optInteger(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
    return jsonInteger(*v, pathOf(key));
}
std::optional<double> JsonObject::optNumber(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    return jsonNumber(*v, pathOf(key));
}
std::optional<QUuid> JsonObject::optUuid(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        const QUuid id = parseUuid(std::string_view(v->get_ref<const std::string&>()));
        if (!id.isNull()) return id;
    }
    return jsonUuid(*v, pathOf(key));
}
std::optional<Instant> JsonObject::optDate(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        const double d = v->get<double>();
        if (std::isfinite(d)) return Instant{d};
    }
    return jsonDate(*v, pathOf(key));
}
std::optional<JsonObject> JsonObject::optObject(std::string_view key) const {
    const Json* v = find(key);
    return v ? std::optional(JsonObject(*v, pathOf(key))) : std::nullopt;
}
const Json* JsonObject::optArray(std::string_view key) const {
    const Json* v = find(key);
    if (v && !v->is_array()) typeFail(*v, pathOf(key), "an array");
    return v;
}

std::pair<std::string, JsonObject> JsonObject::payloadCaseAt(std::string_view key) const {
    auto [name, payload] = jsonPayloadCase(at(key), pathOf(key));
    return {name, JsonObject(*payload, pathOf(key) + "." + name)};
}

}  // namespace qiro
