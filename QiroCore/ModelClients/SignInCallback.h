#pragma once
// The pieces of the browser sign-in that need no network: the PKCE values, the
// reading of the browser's return to the loopback listener, and the exact
// answers the listener writes back.

#include <QByteArray>
#include <QString>

#include <optional>

namespace qiro {

// 32 bytes from OpenSSL's random source as URL-safe base64 without padding (43
// characters); none when the random source fails.
std::optional<QString> signInRandomToken();
// The S256 challenge of a verifier: SHA-256 of its UTF-8, URL-safe base64 without padding.
QString signInChallenge(const QString& verifier);

// What one read of a browser connection asked for.
struct SignInCallback {
    enum class Kind { code, denied };
    Kind kind;
    QString code;  // for `code`: as decoded from the query
};

// Reads the first request line of `request` (decoded as UTF-8 with repair). None
// (answered 404) unless it is "GET <target> <version>" whose path is exactly
// "/<state>"; `denied` when no non-empty "code" item is there; none again when
// the "state" item is missing or differs; else the code.
std::optional<SignInCallback> parseSignInCallback(const QByteArray& request, const QString& state);

enum class BrowserPage { notFound, success, failure };
// The whole HTTP response for a page: 404 with an empty body, or 200 with the
// small signed-in or not-finished page, "Connection: close".
QByteArray browserResponse(BrowserPage page);

}  // namespace qiro
