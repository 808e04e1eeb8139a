// The JSON form of the view preferences, written in the record's order and
// read key by key.

#include "Qiro/Preferences/ViewPreferences.h"

#include "Qiro/Preferences/ViewsLogging.h"
#include "QiroCore/Foundation/Text.h"

#include <QStringList>

#include <algorithm>

namespace qiro {

namespace {

// The record's keys that can never name a page ("start" is both a record key
// and the Start page's storage key, so it does not tell the forms apart).
constexpr const char* kRecordOnlyKeys[] = {"options",     "filters", "planHidden", "appearance", "textSize",
                                           "firstDay",    "recentTasks", "talk",   "localModel", "handedTask"};

// The fields of the onboarding progress; no page option has these names.
constexpr const char* kStartKeys[] = {"task", "gave", "finished"};

bool isCurrentForm(const Json& object) {
    if (std::any_of(std::begin(kRecordOnlyKeys), std::end(kRecordOnlyKeys),
                    [&](const char* key) { return object.contains(key); }))
        return true;
    const auto start = object.find("start");
    return start != object.end() && start->is_object() &&
           std::any_of(std::begin(kStartKeys), std::end(kStartKeys),
                       [&](const char* key) { return start->contains(key); });
}

// The value under `key` when present and of the type `accept` checks; a
// present value of another type is logged and gives none.
const Json* member(const Json& object, const char* key, bool (Json::*accept)() const) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    if (!((*it).*accept)()) {
        qCWarning(lcViews) << "view preferences: ignoring" << key << "of the wrong type";
        return nullptr;
    }
    return &*it;
}

QHash<QString, PageViewOptions> decodeOptions(const Json& object, const std::string& path) {
    QHash<QString, PageViewOptions> options;
    for (auto it = object.begin(); it != object.end(); ++it) {
        try {
            options.insert(text::fromUtf8(it.key()),
                           PageViewOptions::fromJson(it.value(), path.empty() ? it.key() : path + "." + it.key()));
        } catch (const JsonError& e) {
            qCWarning(lcViews) << "view preferences: dropping the options of one page:" << e.what();
        }
    }
    return options;
}

QList<SavedFilter> decodeFilters(const Json& array) {
    QList<SavedFilter> filters;
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            SavedFilter filter = SavedFilter::fromJson(array.at(i), indexPath("filters", i));
            // The built-in filter is never stored, and an id names one filter.
            const bool taken = filter.id == SavedFilter::kivWork().id ||
                               std::any_of(filters.cbegin(), filters.cend(),
                                           [&](const SavedFilter& f) { return f.id == filter.id; });
            if (taken) {
                qCWarning(lcViews) << "view preferences: dropping a second filter with the id" << filter.id;
                continue;
            }
            filters.append(std::move(filter));
        } catch (const JsonError& e) {
            qCWarning(lcViews) << "view preferences: dropping one saved filter:" << e.what();
        }
    }
    return filters;
}

QList<QUuid> decodeIDs(const Json& array) {
    QList<QUuid> ids;
    for (const Json& value : array) {
        const QUuid id = value.is_string() ? parseUuid(value.get<std::string>()) : QUuid();
        if (id.isNull()) {
            qCWarning(lcViews) << "view preferences: dropping a recent task that is no id";
            continue;
        }
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

ViewPreferences decodeRecord(const Json& root) {
    ViewPreferences record;
    if (const Json* v = member(root, "options", &Json::is_object))
        record.options = decodeOptions(*v, "options");
    if (const Json* v = member(root, "filters", &Json::is_array))
        record.filters = decodeFilters(*v);
    if (const Json* v = member(root, "planHidden", &Json::is_boolean))
        record.planHidden = v->get<bool>();
    if (const Json* v = member(root, "appearance", &Json::is_string)) {
        const QString raw = text::fromUtf8(v->get_ref<const std::string&>());
        record.appearance = appearanceFromRaw(raw);
        if (!record.appearance)
            qCWarning(lcViews) << "view preferences: unknown appearance" << raw << "- following the system";
    }
    if (const Json* v = member(root, "textSize", &Json::is_number_integer))
        record.textSize = v->get<std::int64_t>();
    if (const Json* v = member(root, "firstDay", &Json::is_number_integer))
        record.firstDay = v->get<std::int64_t>();
    if (const Json* v = member(root, "recentTasks", &Json::is_array))
        record.recentTasks = decodeIDs(*v);
    if (const auto it = root.find("talk"); it != root.end() && !it->is_null())
        record.talk = *it;
    if (const Json* v = member(root, "start", &Json::is_object))
        record.start = *v;
    if (const Json* v = member(root, "localModel", &Json::is_string))
        record.localModel = text::fromUtf8(v->get_ref<const std::string&>());
    if (const Json* v = member(root, "handedTask", &Json::is_boolean))
        record.handedTask = v->get<bool>();
    return record;
}

}  // namespace

QByteArray ViewPreferences::encode() const {
    Json root = Json::object();
    // Page keys sorted, so equal preferences give equal files.
    QStringList keys = options.keys();
    keys.sort();
    Json pages = Json::object();
    for (const QString& key : keys)
        pages[key.toStdString()] = options.value(key).toJson();
    root["options"] = std::move(pages);
    Json list = Json::array();
    for (const SavedFilter& filter : filters)
        list.push_back(filter.toJson());
    root["filters"] = std::move(list);
    if (planHidden)
        root["planHidden"] = *planHidden;
    if (appearance)
        root["appearance"] = rawValue(*appearance).toStdString();
    if (textSize)
        root["textSize"] = *textSize;
    if (firstDay)
        root["firstDay"] = *firstDay;
    if (recentTasks) {
        Json ids = Json::array();
        for (const QUuid& id : *recentTasks)
            ids.push_back(uuidToJson(id));
        root["recentTasks"] = std::move(ids);
    }
    if (talk)
        root["talk"] = *talk;
    if (start)
        root["start"] = *start;
    if (localModel)
        root["localModel"] = localModel->toStdString();
    if (handedTask)
        root["handedTask"] = *handedTask;
    return QByteArray::fromStdString(writeJson(root));
}

std::optional<DecodedViewPreferences> decodeViewPreferences(const QByteArray& data) {
    Json root;
    try {
        root = parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (const JsonError& e) {
        qCWarning(lcViews) << "view preferences are no JSON:" << e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        qCWarning(lcViews) << "view preferences are not a JSON object";
        return std::nullopt;
    }
    DecodedViewPreferences decoded;
    if (isCurrentForm(root)) {
        decoded.record = decodeRecord(root);
    } else {
        decoded.form = DecodedViewPreferences::Form::bareOptions;
        decoded.record.options = decodeOptions(root, {});
    }
    return decoded;
}

}  // namespace qiro
