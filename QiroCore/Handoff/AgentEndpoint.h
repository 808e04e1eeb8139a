#pragma once
// The address of the owner's hand-off server, kept with the text it was parsed
// from: the checks compare scheme and host exactly as written (QUrl lowercases
// both, which would let "HTTPS://" or a capitalised host through).
//
// Parsing is strict: a space or a trailing line break does not parse.

#include <QString>
#include <QUrl>

#include <optional>

namespace qiro {

// The hosting platform's domain with its leading dot (set at build time by
// QIRO_AGENT_DOMAIN_SUFFIX). Every check and the enrolment prompt read it.
QString agentDomainSuffix();

struct AgentEndpoint {
    QString text;  // as given
    QUrl url;      // parsed from `text`

    // None when the text does not parse as a URL (empty, spaces, bad characters).
    static std::optional<AgentEndpoint> parse(const QString& text);

    QString writtenScheme() const;  // the scheme before "://", case kept
    QString writtenHost() const;    // the host as written, without user info or port
    bool hasUserInfo() const;

    // The transport's rule: http on 127.0.0.1 for the loopback probe only; otherwise https,
    // a host ending with the domain suffix, and no user name or password.
    bool isLoopback() const;
    bool acceptedByTransport(bool loopbackProbe) const;
    // The owner-enrolment rule: https on the suffix with no user, password, port,
    // query or fragment, and a path that is empty or "/".
    bool acceptedForEnrolment() const;
};

// Whether `host` (as written) ends with the domain suffix; exact and case-sensitive.
bool hostHasAgentSuffix(const QString& host);

}  // namespace qiro
