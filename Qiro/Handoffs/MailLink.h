#pragma once
// The mail link of a draft reply: "mailto:" + the recipient as the path +
// "?body=" + the body. Both parts are percent-encoded whole, so a recipient
// taken from server text ("a@b?bcc=x") cannot add header fields and the body
// arrives as the one value of "body", line breaks included.

#include <QString>
#include <QUrl>

#include <optional>

namespace qiro {

// None when the parts form no valid URL.
std::optional<QUrl> mailLink(const std::optional<QString>& recipient, const QString& body);

}  // namespace qiro
