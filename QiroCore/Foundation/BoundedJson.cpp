#include "QiroCore/Foundation/BoundedJson.h"

namespace qiro {

bool withinJsonDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return true;
}

std::optional<Json> parseBoundedJson(std::string_view text, int maxDepth) {
    if (!withinJsonDepth(text, maxDepth))
        return std::nullopt;
    try {
        return parseJson(text);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

}  // namespace qiro
