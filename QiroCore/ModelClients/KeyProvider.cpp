#include "QiroCore/ModelClients/KeyProvider.h"

#include <array>
#include <utility>

namespace qiro::keyprovider {

KeyProvider detect(const QString& pasted) {
    static const std::array<std::pair<QLatin1StringView, KeyProvider>, 4> kPrefixes{{
        {QLatin1StringView("sk-or-"), KeyProvider::openRouter},
        {QLatin1StringView("sk-ant-"), KeyProvider::anthropic},
        {QLatin1StringView("AIza"), KeyProvider::google},
        {QLatin1StringView("sk-"), KeyProvider::openAI},
    }};
    const QString key = pasted.trimmed();
    for (const auto& [prefix, provider] : kPrefixes) {
        if (key.startsWith(prefix, Qt::CaseSensitive))
            return provider;
    }
    return KeyProvider::unknown;
}

std::optional<QString> name(KeyProvider provider) {
    switch (provider) {
    case KeyProvider::openRouter: return QStringLiteral("OpenRouter");
    case KeyProvider::anthropic: return QStringLiteral("Anthropic");
    case KeyProvider::openAI: return QStringLiteral("OpenAI");
    case KeyProvider::google: return QStringLiteral("Google");
    case KeyProvider::unknown: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qiro::keyprovider
