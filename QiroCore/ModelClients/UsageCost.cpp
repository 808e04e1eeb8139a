#include "QiroCore/ModelClients/UsageCost.h"

#include "QiroCore/Foundation/BoundedJson.h"


#include <string>

namespace qiro {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a body once, keeping the top-level "usage" object's "cost" and, when
// asked, building the tree as it goes (within the reply depth limit).
class CostReader {
public:
    explicit CostReader(Json* tree) {
        if (tree)
            m_dom.emplace(*tree, false);
    }

    std::optional<std::int64_t> cost;
    bool sawObject() const { return m_sawObject; }

    bool null() { return scalar(std::nullopt) && (!m_dom || m_dom->null()); }
    bool boolean(bool v) { return scalar(std::nullopt) && (!m_dom || m_dom->boolean(v)); }
    bool number_integer(Json::number_integer_t v) {
        return scalar(v < 0 ? std::nullopt : dollarTextToMicros(std::to_string(v))) &&
               (!m_dom || m_dom->number_integer(v));
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return scalar(dollarTextToMicros(std::to_string(v))) && (!m_dom || m_dom->number_unsigned(v));
    }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        return scalar(dollarTextToMicros(text)) && (!m_dom || m_dom->number_float(v, text));
    }
    bool string(Json::string_t& v) { return scalar(std::nullopt) && (!m_dom || m_dom->string(v)); }
    bool binary(Json::binary_t& v) { return scalar(std::nullopt) && (!m_dom || m_dom->binary(v)); }

    bool start_object(std::size_t n) {
        if (m_depth == 0)
            m_sawObject = true;
        else if (atCost())
            cost.reset();  // an object where the cost belongs
        enter(true);
        return m_depth <= kReplyJsonDepth && (!m_dom || m_dom->start_object(n));
    }
    bool end_object() { return leave() && (!m_dom || m_dom->end_object()); }
    bool start_array(std::size_t n) {
        if (m_depth == 0)
            return false;  // the body must be an object
        if (atCost())
            cost.reset();
        enter(false);
        return m_depth <= kReplyJsonDepth && (!m_dom || m_dom->start_array(n));
    }
    bool end_array() { return leave() && (!m_dom || m_dom->end_array()); }

    bool key(Json::string_t& name) {
        m_key = name;
        if (m_depth == 1 && name == "usage")
            cost.reset();  // a repeated "usage" replaces the one before it
        return !m_dom || m_dom->key(name);
    }

    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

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

    std::optional<nlohmann::detail::json_sax_dom_parser<Json>> m_dom;
    int m_depth = 0;
    bool m_inUsage = false;
    bool m_sawObject = false;
    std::string m_key;
};

}  // namespace

ReadReply readReplyBody(std::string_view body, bool keepTree) {
    ReadReply read;
    Json tree;
    CostReader reader(keepTree ? &tree : nullptr);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(body.begin(), body.end(), &reader);
    } catch (const Json::exception&) {
        parsed = false;
    }
    if (!parsed || !reader.sawObject())
        return read;
    read.costMicros = reader.cost;
    if (keepTree)
        read.json = std::move(tree);
    return read;
}

std::optional<std::int64_t> usageCostMicros(std::string_view body) {
    return readReplyBody(body, false).costMicros;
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
