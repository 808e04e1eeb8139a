#pragma once
// Which vendor issued a pasted model key, guessed from its published prefix
// alone (no network), so onboarding can tell an OpenRouter key from another
// vendor's key and name that vendor.

#include <QString>

#include <optional>

namespace qiro {

enum class KeyProvider { openRouter, anthropic, openAI, google, unknown };

namespace keyprovider {

// Trims white space and line breaks, then compares the vendors' prefixes
// exactly (case-sensitive) in this order: "sk-or-", "sk-ant-", "AIza", "sk-".
// The first two start with the third's "sk-", so the order keeps OpenRouter and
// Anthropic keys from reading as OpenAI keys.
KeyProvider detect(const QString& pasted);

// "OpenRouter", "Anthropic", "OpenAI", "Google"; none for `unknown`.
std::optional<QString> name(KeyProvider provider);

}  // namespace keyprovider

}  // namespace qiro
