#include "Qiro/Handoffs/MailLink.h"

namespace qiro {

std::optional<QUrl> mailLink(const std::optional<QString>& recipient, const QString& body) {
    // Everything but the unreserved characters (and "@" in the address) is
    // encoded, "?", "#", "&", "=" and "+" included.
    const QByteArray encoded = QByteArrayLiteral("mailto:") +
                               QUrl::toPercentEncoding(recipient.value_or(QString()), QByteArrayLiteral("@")) +
                               QByteArrayLiteral("?body=") + QUrl::toPercentEncoding(body);
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

}  // namespace qiro
