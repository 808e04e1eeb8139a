#pragma once
// The receipt of the context sent to a model: per layer how much went out and
// how much the owner had written, the route, the model, when it was read, the
// compiler version and the web searches. Stored in a task's result.
// JSON: {"layers": [...], "route": raw, "model"?: s, "read": date, "compiler": integer,
// "searches"?: integer}; a layer is {"kind", "name", "source"?, "sent", "characters",
// "fingerprint"}. Optional keys are written only when present.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/KivContext.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

class ContextReceipt {
public:
    // Raw strings are stored; do not rename.
    enum class Route { openRouter, localModel, hosted };

    struct Layer {
        KivContext::Kind kind = KivContext::Kind::about;
        QString name;
        std::optional<QUuid> source;  // project id for brief, task id for notes, none for about
        std::int64_t sent = 0;        // graphemes that went to the model
        std::int64_t characters = 0;  // graphemes the owner had written
        QString fingerprint;

        bool isClipped() const { return sent < characters; }
        Json toJson() const;
        static Layer fromJson(const Json& value, const std::string& path = {});
        void hashInto(Hasher& h) const;
        friend bool operator==(const Layer& a, const Layer& b);
    };

    // The version of the context compiler that receipts record.
    static constexpr std::int64_t kCompilerVersion = 1;

    QList<Layer> layers;
    Route route = Route::openRouter;
    std::optional<QString> model;
    Instant read;
    std::int64_t compiler = kCompilerVersion;
    std::optional<std::int64_t> searches;

    ContextReceipt() = default;
    // One receipt layer per context layer; compiler 1, no searches.
    ContextReceipt(const KivContext& context, Route route, const std::optional<QUuid>& projectID, const QUuid& taskID,
                   std::optional<QString> model, Instant read);

    // Replaces the layers of `kind` with the context's layer of that kind (if any),
    // kept in the order about, brief, notes.
    void refresh(KivContext::Kind kind, const KivContext& context, const std::optional<QUuid>& source);
    std::optional<Layer> layer(KivContext::Kind kind) const;
    // "Used the description, Home brief, About me and web search"; none when nothing was used.
    std::optional<QString> usedLine() const;

    Json toJson() const;
    static ContextReceipt fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const ContextReceipt& a, const ContextReceipt& b);
};

std::string_view rawValue(ContextReceipt::Route route);
std::optional<ContextReceipt::Route> contextRouteFromRaw(std::string_view raw);

}  // namespace qiro
