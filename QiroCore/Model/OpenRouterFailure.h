#pragma once
// Why a model-provider request failed, and the one sentence the user sees for it.
// `OpenRouterFailure` is stored by its raw string (e.g. a hand-off result keeps
// "timeout"); those strings must never change. Sign-in failures are never stored.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <exception>
#include <array>
#include <optional>
#include <string_view>

namespace qiro {

enum class OpenRouterFailure { authentication, credits, timeout, network, unavailable, malformed, search };

inline constexpr std::array<OpenRouterFailure, 7> kAllOpenRouterFailures{
    OpenRouterFailure::authentication, OpenRouterFailure::credits,     OpenRouterFailure::timeout,
    OpenRouterFailure::network,        OpenRouterFailure::unavailable, OpenRouterFailure::malformed,
    OpenRouterFailure::search};

std::string_view rawValue(OpenRouterFailure f);
std::optional<OpenRouterFailure> openRouterFailureFromRaw(std::string_view raw);  // case-sensitive
QString sentence(OpenRouterFailure f);

// The JSON form is the raw string alone; any other value throws JsonError.
Json toJson(OpenRouterFailure f);
OpenRouterFailure openRouterFailureFromJson(const Json& value, const std::string& path);

// The thrown form of a request failure; its user message is the case's sentence.
class OpenRouterError : public Error {
public:
    explicit OpenRouterError(OpenRouterFailure failure, QString detail = {}, bool nothingSent = false);
    OpenRouterFailure failure() const noexcept { return m_failure; }
    // The request never went out (no connection, or refused before sending):
    // the provider cannot bill it.
    bool nothingSent() const noexcept { return m_nothingSent; }

private:
    OpenRouterFailure m_failure;
    bool m_nothingSent = false;
};

// True for a failure that proves nothing was sent to the provider.
bool sentNothing(const std::exception_ptr& failure);

enum class OpenRouterSignInFailure { denied, unfinished, refused, unreachable, noWayBack };

QString sentence(OpenRouterSignInFailure f);

class OpenRouterSignInError : public Error {
public:
    explicit OpenRouterSignInError(OpenRouterSignInFailure failure, QString detail = {});
    OpenRouterSignInFailure failure() const noexcept { return m_failure; }

private:
    OpenRouterSignInFailure m_failure;
};

}  // namespace qiro
