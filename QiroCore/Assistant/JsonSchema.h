#pragma once
// Pieces of the JSON schemas offered to a model as its structured response
// format. Built anew on each call; member order carries no meaning.

#include "QiroCore/Foundation/Json.h"

#include <QStringList>
#include <cstdint>

namespace qiro::jsonschema {

// {"type": "string"}.
Json string();
// {"type": "boolean"}.
Json boolean();
// {"type": "integer", "minimum": minimum, "maximum": maximum}.
Json integer(std::int64_t minimum, std::int64_t maximum);
// {"type": "array", "items": items, "maxItems": maxItems}.
Json array(Json items, int maxItems);
// {"type": "string", "enum": values}.
Json stringEnum(const QStringList& values);
// {"type": "object", "additionalProperties": false, "properties": properties,
// "required": every property name sorted by character code}.
Json closedObject(Json properties);

}  // namespace qiro::jsonschema
