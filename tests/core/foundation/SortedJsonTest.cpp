// The sorted writer gives exactly the text of dumping a key-sorted copy with "/"
// escaped, for random documents (a fixed seed) and the awkward scalars.

#include "QiroCore/Foundation/Json.h"

#include <gtest/gtest.h>

#include <random>

using namespace qiro;

namespace {

// The writer's definition: a std::map-sorted copy dumped compact, then every "/"
// inside a string escaped.
std::string reference(const Json& value) {
    const std::function<nlohmann::json(const Json&)> copy = [&](const Json& v) -> nlohmann::json {
        if (v.is_object()) {
            nlohmann::json o = nlohmann::json::object();
            for (auto it = v.begin(); it != v.end(); ++it)
                o[it.key()] = copy(it.value());
            return o;
        }
        if (v.is_array()) {
            nlohmann::json a = nlohmann::json::array();
            for (const Json& e : v)
                a.push_back(copy(e));
            return a;
        }
        return nlohmann::json::parse(v.dump());
    };
    const std::string dumped = copy(value).dump();
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const char c = dumped[i];
        if (inString && c == '\\') {
            out += c;
            out += dumped[++i];
            continue;
        }
        if (c == '"')
            inString = !inString;
        if (inString && c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

Json randomValue(std::mt19937& rng, int depth) {
    static const char* kStrings[] = {"", "a/b", "//", "q\"uote", "back\\slash", "tab\there", "line\nfeed",
                                     "\x01\x1f", "caf\xc3\xa9", "\xf0\x9f\x98\x80 emoji", "</script>", "\\/"};
    switch (rng() % (depth > 3 ? 5 : 7)) {
    case 0: return Json(kStrings[rng() % std::size(kStrings)]);
    case 1: return Json(static_cast<std::int64_t>(rng()) - 2'000'000'000LL);
    case 2: {
        static const double kDoubles[] = {0.0, -0.0, 1.0, 2.5, 0.20259, 1e300, -1e-7, 123456789.125};
        return Json(kDoubles[rng() % std::size(kDoubles)]);
    }
    case 3: return rng() % 2 ? Json(true) : Json(nullptr);
    case 4: return Json(static_cast<std::uint64_t>(18'446'744'073'709'551'615ULL));
    case 5: {
        Json object = Json::object();
        const int n = static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i)
            object[std::string(kStrings[rng() % std::size(kStrings)]) + std::to_string(rng() % 40)] =
                randomValue(rng, depth + 1);
        return object;
    }
    default: {
        Json array = Json::array();
        const int n = static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i)
            array.push_back(randomValue(rng, depth + 1));
        return array;
    }
    }
}

TEST(SortedJson, MatchesTheSortedCopyDumpOnRandomDocuments) {
    std::mt19937 rng(20260310);
    for (int round = 0; round < 2000; ++round) {
        const Json value = randomValue(rng, 0);
        ASSERT_EQ(writeSortedJson(value), reference(value)) << value.dump();
    }
}

TEST(SortedJson, KnownForms) {
    Json value = Json::object();
    value["z"] = "a/b";
    value["a"] = Json{{"y", 1.0}, {"b", Json::array({2.5, "x/"})}};
    EXPECT_EQ(writeSortedJson(value), R"({"a":{"b":[2.5,"x\/"],"y":1.0},"z":"a\/b"})");
    EXPECT_THROW(writeSortedJson(Json(std::string("\xff"))), Json::exception) << "invalid UTF-8 is refused";
}

}  // namespace
