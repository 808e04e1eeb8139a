#include "QiroCore/Foundation/BoundedJson.h"

namespace qiro {
namespace {

// Builds the tree in the parser's single pass and stops at the first array or
// object deeper than the limit.
class BoundedBuilder {
public:
    BoundedBuilder(Json& root, int maxDepth) : m_dom(root, false), m_maxDepth(maxDepth) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(Json::string_t& v) { return m_dom.string(v); }
    bool binary(Json::binary_t& v) { return m_dom.binary(v); }
    bool start_object(std::size_t n) { return ++m_depth <= m_maxDepth && m_dom.start_object(n); }
    bool key(Json::string_t& k) { return m_dom.key(k); }
    bool end_object() {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return ++m_depth <= m_maxDepth && m_dom.start_array(n); }
    bool end_array() {
        --m_depth;
        return m_dom.end_array();
    }
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

private:
    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_maxDepth;
    int m_depth = 0;
};

}  // namespace

std::optional<Json> parseBoundedJson(std::string_view text, int maxDepth) {
    Json root;
    BoundedBuilder builder(root, maxDepth);
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &builder))
            return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    return root;
}

}  // namespace qiro
