#pragma once
// Bulk coding of a list of tasks as one JSON array text in the compact form.
//
// These give exactly what the tree route gives (parseJson, then TaskItem::fromJson
// per element with the path "<path>[i]"; or writeJson of the array of toJson()),
// the same values and the same errors, but read and write the text directly, which
// is several times faster for large stores. An element the direct reader does not
// expect (long keys, ISO dates, unusual numbers) is read through the tree route.

#include "QiroCore/Model/TaskItem.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qiro {

// Throws JsonError (no partial list) when the text is not JSON, not an array, or
// an element is not a valid task. A number too large for a double is reported as
// JSON that is not valid, never as another exception.
std::vector<TaskItem> decodeTaskArray(std::string_view text, const std::string& path = {});

// Throws JsonError when a task holds a number JSON cannot carry (NaN, infinity).
std::string encodeTaskArray(std::span<const TaskItem> tasks);

}  // namespace qiro
