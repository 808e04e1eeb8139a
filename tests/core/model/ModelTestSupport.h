#pragma once
// Shared fixtures of the model tests: fixed ids, a task with every field set, a
// decode-then-encode helper that reports either the re-encoded text or the error,
// and a value's hash.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/TaskItem.h"

#include <cstddef>
#include <string>

namespace qiro::modeltest {

inline const QUuid kTaskID{QStringLiteral("11111111-2222-4333-8444-555555555555")};
inline const QUuid kProjectID{QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")};
inline const QUuid kOtherID{QStringLiteral("0F0F0F0F-0000-4000-8000-00000000ABCD")};

// Outcome of decoding a JSON text and encoding the record again.
struct Recoded {
    bool ok = false;
    std::string text;  // the re-encoded compact JSON, or the error's message
};

template <typename Record>
Recoded recode(const std::string& input) {
    try {
        const Json json = parseJson(input);
        return {true, writeJson(Record::fromJson(json).toJson())};
    } catch (const JsonError& e) {
        return {false, e.what()};
    }
}

// The hash a value feeds into a fresh hasher.
template <typename T>
std::size_t hashOf(const T& v) {
    Hasher h;
    v.hashInto(h);
    return h.finish();
}

// A task with every field set to a value other than its default, direct run included.
TaskFields fullTaskFields();

}  // namespace qiro::modeltest
