#include "QiroCore/Model/OpenRouterFailure.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(OpenRouterFailure f) {
    switch (f) {
    case OpenRouterFailure::authentication: return "authentication";
    case OpenRouterFailure::credits: return "credits";
    case OpenRouterFailure::timeout: return "timeout";
    case OpenRouterFailure::network: return "network";
    case OpenRouterFailure::unavailable: return "unavailable";
    case OpenRouterFailure::malformed: return "malformed";
    case OpenRouterFailure::search: return "search";
    }
    return "network";
}

std::optional<OpenRouterFailure> openRouterFailureFromRaw(std::string_view raw) {
    for (OpenRouterFailure f : kAllOpenRouterFailures)
        if (rawValue(f) == raw)
            return f;
    return std::nullopt;
}

QString sentence(OpenRouterFailure f) {
    switch (f) {
    case OpenRouterFailure::authentication:
        return QStringLiteral("OpenRouter couldn't use that key. Reconnect to try again.");
    case OpenRouterFailure::credits: return QStringLiteral("OpenRouter needs credits before it can continue.");
    case OpenRouterFailure::timeout: return QStringLiteral("OpenRouter took too long. You can try again.");
    case OpenRouterFailure::network: return QStringLiteral("Couldn't reach OpenRouter. You can try again.");
    case OpenRouterFailure::unavailable:
        return QStringLiteral("OpenRouter isn't available right now. You can try again.");
    case OpenRouterFailure::malformed: return QStringLiteral("I couldn't read the reply. Please try again.");
    case OpenRouterFailure::search: return QStringLiteral("Search didn't respond. You can try again.");
    }
    return {};
}

Json toJson(OpenRouterFailure f) {
    return recordjson::rawJson(rawValue(f));
}

OpenRouterFailure openRouterFailureFromJson(const Json& value, const std::string& path) {
    return recordjson::enumFrom<OpenRouterFailure>(value, path,
                                                   [](std::string_view r) { return openRouterFailureFromRaw(r); });
}

OpenRouterError::OpenRouterError(OpenRouterFailure failure, QString detail, bool nothingSent)
    : Error(sentence(failure), std::move(detail)), m_failure(failure), m_nothingSent(nothingSent) {}

bool sentNothing(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const OpenRouterError& e) {
        return e.nothingSent();
    } catch (...) {
        return false;
    }
}

QString sentence(OpenRouterSignInFailure f) {
    switch (f) {
    case OpenRouterSignInFailure::denied: return QStringLiteral("OpenRouter wasn't given access. You can try again.");
    case OpenRouterSignInFailure::unfinished: return QStringLiteral("The sign-in didn't finish. You can try again.");
    case OpenRouterSignInFailure::refused:
        return QStringLiteral("OpenRouter didn't accept that sign-in. You can try again.");
    case OpenRouterSignInFailure::unreachable: return sentence(OpenRouterFailure::network);
    case OpenRouterSignInFailure::noWayBack:
        return QStringLiteral("Kiv couldn't listen for the browser. You can use a key instead.");
    }
    return {};
}

OpenRouterSignInError::OpenRouterSignInError(OpenRouterSignInFailure failure, QString detail)
    : Error(sentence(failure), std::move(detail)), m_failure(failure) {}

}  // namespace qiro
