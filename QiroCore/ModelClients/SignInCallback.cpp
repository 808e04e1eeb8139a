#include "QiroCore/ModelClients/SignInCallback.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/rand.h>

namespace qiro {
namespace {

QString urlSafeBase64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

std::optional<QString> signInRandomToken() {
    QByteArray bytes(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1)
        return std::nullopt;
    return urlSafeBase64(bytes);
}

QString signInChallenge(const QString& verifier) {
    return urlSafeBase64(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

std::optional<SignInCallback> parseSignInCallback(const QByteArray& request, const QString& state) {
    const QString text = QString::fromUtf8(request);
    const QString requestLine = text.section(QStringLiteral("\r\n"), 0, 0);
    const QStringList pieces = requestLine.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 3 || pieces[0] != QLatin1String("GET"))
        return std::nullopt;
    const QUrl target(pieces[1], QUrl::StrictMode);
    if (!target.isValid())
        return std::nullopt;
    if (target.path() != u'/' + state)
        return std::nullopt;

    const QUrlQuery query(target);
    std::optional<QString> code;
    std::optional<QString> returnedState;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!code && name == QLatin1String("code"))
            code = value;
        if (!returnedState && name == QLatin1String("state"))
            returnedState = value;
    }
    if (!code || code->isEmpty())
        return SignInCallback{SignInCallback::Kind::denied, {}};
    if (!returnedState || *returnedState != state)
        return std::nullopt;
    return SignInCallback{SignInCallback::Kind::code, *code};
}

QByteArray browserResponse(BrowserPage page) {
    QByteArray body;
    if (page != BrowserPage::notFound) {
        const char* message = page == BrowserPage::success ? "You're signed in. You can go back to Kiv."
                                                           : "Sign-in didn't finish. You can go back to Kiv.";
        body = QByteArray("<!doctype html><meta charset=utf-8><title>Kiv</title><p>") + message + "</p>";
    }
    QByteArray response = "HTTP/1.1 ";
    response += page == BrowserPage::notFound ? "404 Not Found" : "200 OK";
    response += "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
    response += QByteArray::number(body.size());
    response += "\r\nConnection: close\r\n\r\n";
    response += body;
    return response;
}

}  // namespace qiro
