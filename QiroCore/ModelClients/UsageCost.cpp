#include "QiroCore/ModelClients/UsageCost.h"

#include "QiroCore/Foundation/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qiro {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a body once, keeping only the top-level "usage" object's "cost".
class CostReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::int64_t> cost;

    bool null() override { return scalar(std::nullopt); }
    bool boolean(bool) override { return scalar(std::nullopt); }
    bool number_integer(number_integer_t value) override {
        return scalar(value < 0 ? std::nullopt : dollarTextToMicros(std::to_string(value)));
    }
    bool number_unsigned(number_unsigned_t value) override { return scalar(dollarTextToMicros(std::to_string(value))); }
    bool number_float(number_float_t, const string_t& text) override { return scalar(dollarTextToMicros(text)); }
    bool string(string_t&) override { return scalar(std::nullopt); }
    bool binary(binary_t&) override { return scalar(std::nullopt); }

    bool start_object(std::size_t) override {
        if (m_depth == 0)
            m_sawObject = true;
        else if (atCost())
            cost.reset();  // an object where the cost belongs
        enter(true);
        return m_depth <= kReplyJsonDepth;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override {
        if (m_depth == 0)
            return false;  // the body must be an object
        if (atCost())
            cost.reset();
        enter(false);
        return m_depth <= kReplyJsonDepth;
    }
    bool end_array() override { return leave(); }

    bool key(string_t& name) override {
        m_key = name;
        if (m_depth == 1 && name == "usage") {
            // A repeated "usage" replaces the one before it, cost included.
            cost.reset();
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool sawObject() const { return m_sawObject; }

private:
    // Depth 1 is the top object; depth 2 inside it is "usage" when entered from that key.
    bool atCost() const { return m_depth == 2 && m_inUsage && m_key == "cost"; }

    bool scalar(std::optional<std::int64_t> value) {
        if (m_depth == 0)
            return false;  // a bare scalar is not a receipt
        if (atCost())
            cost = value;
        return true;
    }
    void enter(bool object) {
        const bool usage = object && m_depth == 1 && m_key == "usage";
        ++m_depth;
        if (m_depth == 2)
            m_inUsage = usage;
    }
    bool leave() {
        --m_depth;
        if (m_depth < 2)
            m_inUsage = false;
        return true;
    }

    int m_depth = 0;
    bool m_inUsage = false;
    bool m_sawObject = false;
    std::string m_key;
};

}  // namespace

std::optional<std::int64_t> usageCostMicros(std::string_view body) {
    CostReader reader;
    if (!nlohmann::json::sax_parse(body.begin(), body.end(), &reader) || !reader.sawObject())
        return std::nullopt;
    return reader.cost;
}

std::optional<std::int64_t> dollarTextToMicros(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::string digits;  // the significant digits, integer and fraction together
    long long exponent = 0;  // value = digits x 10^exponent
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i]))
        digits += text[i++];
    if (i == intStart)
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fracStart = i;
        while (i < text.size() && isDigit(text[i])) {
            digits += text[i++];
            --exponent;
        }
        if (i == fracStart)
            return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        const std::size_t expStart = i;
        long long written = 0;
        while (i < text.size() && isDigit(text[i])) {
            // Past a million the value is either zero-like or far beyond the limit.
            if (written < 1'000'000)
                written = written * 10 + (text[i] - '0');
            ++i;
        }
        if (i == expStart)
            return std::nullopt;
        exponent += expNegative ? -written : written;
    }
    if (i != text.size())
        return std::nullopt;

    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return 0;  // zero, also "-0" and "0e5"
    if (negative)
        return std::nullopt;
    digits.erase(0, lead);
    const long long count = static_cast<long long>(digits.size());
    // digits has no leading zero, so value >= 1000 exactly when it has 4 or more
    // integer digits.
    if (count + exponent >= 4)
        return std::nullopt;

    const long long shift = exponent + 6;  // micro-dollars = digits x 10^shift
    if (shift >= 0) {
        std::int64_t micros = std::stoll(digits);  // below 1,000 dollars: fits easily
        for (long long k = 0; k < shift; ++k)
            micros *= 10;
        return micros;
    }
    const long long keep = count + shift;  // whole micro-dollar digits
    std::int64_t micros = keep > 0 ? std::stoll(digits.substr(0, static_cast<std::size_t>(keep))) : 0;
    const std::string rest = keep > 0 ? digits.substr(static_cast<std::size_t>(keep)) : digits;
    if (rest.find_first_not_of('0') != std::string::npos)
        ++micros;
    return micros;
}

}  // namespace qiro
