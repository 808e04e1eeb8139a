#pragma once
// What a research request found on the public web: the model's research text
// (not yet cleaned of links), at most four cited public pages in citation order
// with no two equal URLs, and the searches and cost the service reported.

#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qiro {

struct OpenRouterResearch {
    QString text;
    OpenRouterSources sources;
    std::optional<std::int64_t> searches;    // absent when the reply gives no usable number
    std::optional<std::int64_t> costMicros;  // absent when the reply reports no cost

    friend bool operator==(const OpenRouterResearch&, const OpenRouterResearch&) = default;
};

}  // namespace qiro
