#pragma once
// The filter for web addresses a model cites: only an ordinary public HTTPS
// page is kept, in one canonical form (scheme and host lower case, no port, no
// fragment, "/" for an empty path, dot segments resolved). Everything else is
// refused and the citation dropped.
//
// Refused besides what is not https: more than 2,048 UTF-16 units; control
// characters, white space or backslashes anywhere; any user info ("@" in the
// authority, even empty); a port other than 443; a host that is not plain ASCII
// letters, digits, dots and hyphens as written (a Unicode or percent-encoded
// host; "xn--" names pass), has an empty label, is an IP address in any form, or
// lacks a top-level name of two letters or more; local and special-use names
// (localhost, local, internal, test, invalid, example, onion, alt, arpa, and
// every name under them). The result parses back to itself.
//
// A pure function; any thread.

#include <QString>
#include <QUrl>
#include <optional>

namespace qiro {

std::optional<QUrl> publicWebURL(const QString& address);

}  // namespace qiro
