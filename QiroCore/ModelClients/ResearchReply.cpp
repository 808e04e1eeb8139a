#include "QiroCore/ModelClients/ResearchReply.h"

#include "QiroCore/Assistant/PublicWebURL.h"
#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <algorithm>
#include <cmath>

namespace qiro {
namespace {

constexpr int kMaxSources = 4;
constexpr int kMaxURLBytes = 2048;
constexpr int kMaxTitleBytes = 512;

QString sourceTitle(const Json& citation, const QUrl& url) {
    QString title;
    if (const Json* t = jsonMember(citation, "title"); t && t->is_string())
        title = QString::fromStdString(t->get<std::string>());
    else if (const QString host = url.host(); !host.isEmpty())
        title = host;
    else
        title = QStringLiteral("Source");
    title.replace(u'\n', u' ');
    return QString::fromUtf8(text::utf8Prefix(title, kMaxTitleBytes));
}

}  // namespace

OpenRouterResearch readResearchReply(const QByteArray& body) {
    OpenRouterResearch research;
    if (body.size() > 128'000)
        research.text = QString::fromUtf8(OpenRouterClient::replyContent(body));  // refuses it unread
    const std::optional<Json> reply = parseBoundedJson(std::string_view(body.constData(), body.size()));
    research.text = QString::fromUtf8(OpenRouterClient::replyContent(reply));

    const Json* choices = reply ? jsonMember(*reply, "choices") : nullptr;
    const Json* message = choices && choices->is_array() && !choices->empty() ? jsonMember(choices->front(), "message")
                                                                              : nullptr;
    if (!message || !message->is_object())
        throw OpenRouterError(OpenRouterFailure::malformed, QStringLiteral("the research reply has no message"));

    if (const Json* annotations = jsonMember(*message, "annotations"); annotations && annotations->is_array()) {
        for (const Json& entry : *annotations) {
            const Json* type = jsonMember(entry, "type");
            const Json* citation = jsonMember(entry, "url_citation");
            if (!type || !type->is_string() || type->get_ref<const std::string&>() != "url_citation" || !citation ||
                !citation->is_object())
                continue;
            const Json* address = jsonMember(*citation, "url");
            if (!address || !address->is_string() || address->get_ref<const std::string&>().size() > kMaxURLBytes)
                continue;
            const std::optional<QUrl> url = publicWebURL(QString::fromStdString(address->get<std::string>()));
            if (!url)
                continue;
            const bool seen = std::any_of(research.sources.cbegin(), research.sources.cend(),
                                          [&](const OpenRouterSource& s) { return s.url == *url; });
            if (seen)
                continue;
            research.sources.append(OpenRouterSource(*url, sourceTitle(*citation, *url)));
            if (research.sources.size() == kMaxSources)
                break;
        }
    }

    if (const Json* usage = jsonMember(*reply, "usage"))
        if (const Json* details = jsonMember(*usage, "server_tool_use_details"))
            if (const Json* requests = jsonMember(*details, "web_search_requests"))
                research.searches = wholeNumber(*requests);
    return research;
}

bool isSearchFailure(const QByteArray& body) {
    const std::optional<Json> reply = parseBoundedJson(std::string_view(body.constData(), body.size()));
    const Json* error = reply ? jsonMember(*reply, "error") : nullptr;
    if (!error || !error->is_object())
        return false;
    std::string joined;
    for (const char* key : {"message", "type", "code"}) {
        const Json* part = jsonMember(*error, key);
        if (!part || !part->is_string())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += part->get<std::string>();
    }
    const QString folded = QString::fromStdString(joined).toLower();
    for (const char* word : {"web_search", "web search", "exa", "search tool", "search provider"}) {
        if (folded.contains(QLatin1StringView(word)))
            return true;
    }
    return false;
}

OpenRouterFailure researchStatusFailure(int status, const QByteArray& body) {
    switch (status) {
    case 401: return OpenRouterFailure::authentication;
    case 402: return OpenRouterFailure::credits;
    case 408:
    case 504: return OpenRouterFailure::timeout;
    default: return isSearchFailure(body) ? OpenRouterFailure::search : OpenRouterFailure::unavailable;
    }
}

std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n < (std::uint64_t{1} << 63))
            return static_cast<std::int64_t>(n);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= 0 ? std::optional<std::int64_t>(n) : std::nullopt;
    }
    if (value.is_number_float()) {
        const double n = value.get<double>();
        if (std::isfinite(n) && n >= 0 && n < 9223372036854775808.0 && std::floor(n) == n)
            return static_cast<std::int64_t>(n);
    }
    return std::nullopt;
}

}  // namespace qiro
