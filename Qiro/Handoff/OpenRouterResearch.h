#pragma once
// What a direct run's web research gathered: the text, the pages it cites,
// how many searches it made and what they cost. A plain value.

#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>

#include <cstdint>

namespace qiro {

struct OpenRouterResearch {
    QString text;
    OpenRouterSources sources;
    std::int64_t searches = 0;
    std::int64_t costMicros = 0;

    friend bool operator==(const OpenRouterResearch&, const OpenRouterResearch&) = default;
};

}  // namespace qiro
