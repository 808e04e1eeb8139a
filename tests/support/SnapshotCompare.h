#pragma once
// Two store documents compared field by field, for EXPECT_PRED_FORMAT2: a
// failure names the first field that differs and, in a list, the first record
// (its index and both JSON forms), instead of printing two whole documents.
//
//   EXPECT_PRED_FORMAT2(sameSnapshot, loaded.snapshot, original);

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Snapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace qiro::test {

inline ::testing::AssertionResult sameSnapshot(const char* actualText, const char* expectedText,
                                               const Snapshot& actual, const Snapshot& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const Json a = actual.toJson();
    const Json b = expected.toJson();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << actualText << " and " << expectedText << " differ";
    for (auto field = b.begin(); field != b.end(); ++field) {
        const std::string& key = field.key();
        const Json mine = a.contains(key) ? a.at(key) : Json();
        if (mine == *field)
            continue;
        if (mine.is_array() && field->is_array()) {
            const std::size_t common = std::min(mine.size(), field->size());
            for (std::size_t i = 0; i < common; ++i) {
                const Json& x = mine.at(i);
                const Json& y = field->at(i);
                if (x == y)
                    continue;
                failure << " in " << key << '[' << i << ']';
                if (!x.is_object() || !y.is_object())
                    return failure << ": " << writeJson(x) << " where " << expectedText << " has " << writeJson(y);
                // The record's keys that differ, each with both values.
                for (auto item = y.begin(); item != y.end(); ++item) {
                    const Json other = x.contains(item.key()) ? x.at(item.key()) : Json();
                    if (other != *item)
                        failure << "\n  \"" << item.key() << "\": " << writeJson(other) << " where " << expectedText
                                << " has " << writeJson(*item);
                }
                for (auto item = x.begin(); item != x.end(); ++item) {
                    if (!y.contains(item.key()))
                        failure << "\n  \"" << item.key() << "\": " << writeJson(*item) << " where " << expectedText
                                << " has none";
                }
                return failure << "\nthe record: " << writeJson(x);
            }
            failure << " in " << key << ": " << mine.size() << " records, not " << field->size();
            const Json& longer = mine.size() > field->size() ? mine : *field;
            return failure << "; the first one more: " << writeJson(longer.at(common));
        }
        return failure << " in " << key << ": " << writeJson(mine) << " where " << expectedText << " has "
                       << writeJson(*field);
    }
    // Equal JSON forms, unequal values: a field the JSON form does not carry.
    return failure << " in something their JSON forms do not show";
}

}  // namespace qiro::test
