#pragma once
// A stand-in for the assistant's intent layer in client tests: it renders pairs,
// offers a small operation schema and day-schedule text, filters web addresses,
// and "decodes" task intents by counting their operations, recording what it was
// given. An operation whose action is "refuse" makes the decoder throw its own
// error, as the real decoder does for operations that fail validation.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/ModelClients/IntentLayer.h"

#include <QStringList>

#include <stdexcept>

namespace qiro::test {

class IntentRefused : public std::runtime_error {
public:
    IntentRefused() : std::runtime_error("intent refused") {}
};

class FakeIntentLayer final : public IntentLayer {
public:
    QByteArray render(const QList<std::pair<QString, Json>>& pairs) const override {
        std::string out = "{";
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            if (i > 0)
                out += ',';
            out += writeSortedJson(Json(pairs[i].first.toStdString())) + ':' + writeSortedJson(pairs[i].second);
        }
        return QByteArray::fromStdString(out + "}");
    }
    Json operationSchema() const override {
        return parseJson(R"({"type":"object","additionalProperties":false,"properties":{"action":{"type":"string"},)"
                         R"("ids":{"type":["array","null"],"items":{"type":"string"}},"scope":{"type":"string"},)"
                         R"("target":{"type":"string"},"value":{"type":"string"}},)"
                         R"("required":["action","ids","scope","target","value"]})");
    }
    QString dayScheduleText() const override {
        return QStringLiteral(
            "daySchedule plans today's open, unplaced tasks (due today and overdue) into free time on the Today "
            "planner in one change with one Undo.\nCatalogue: taskCreate, taskComplete.\n");
    }
    std::optional<QUrl> publicWebURL(const QString& address) const override {
        QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || !url.host().contains(u'.') ||
            url.host().endsWith(QLatin1String(".local")) || url.host().endsWith(QLatin1String(".test")) ||
            (url.port() != -1 && url.port() != 443) || !url.userInfo().isEmpty())
            return std::nullopt;
        url.setScheme(QStringLiteral("https"));
        url.setPort(-1);
        url.setFragment(QString());
        if (url.path().isEmpty())
            url.setPath(QStringLiteral("/"));
        return url;
    }
    DecodedTaskIntent decodeTaskIntent(QByteArrayView json, Instant now, const CivilCalendar&) const override {
        decoded << QString::fromUtf8(json.data(), json.size());
        decodedAt = now;
        const Json intent = parseJson(std::string_view(json.data(), static_cast<std::size_t>(json.size())));
        const Json& operations = intent.at("operations");
        if (!operations.is_array())
            throw JsonError("operations", "expected an array");
        for (const Json& operation : operations)
            if (operation.is_object() && operation.value("action", "") == "refuse")
                throw IntentRefused();
        return {nullptr, static_cast<qsizetype>(operations.size())};
    }

    mutable QStringList decoded;  // every intent text given to the decoder
    mutable Instant decodedAt;
};

}  // namespace qiro::test
