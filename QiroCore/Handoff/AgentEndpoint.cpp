#include "QiroCore/Handoff/AgentEndpoint.h"

#ifndef QIRO_AGENT_DOMAIN_SUFFIX
#error "QIRO_AGENT_DOMAIN_SUFFIX comes from the build (QiroCore/CMakeLists.txt)"
#endif

namespace qiro {

namespace {

// The authority exactly as written: the text between "scheme://" and the first "/", "?" or "#".
QString writtenAuthority(const QString& text) {
    const qsizetype start = text.indexOf(QStringLiteral("://"));
    if (start < 0) return {};
    const qsizetype from = start + 3;
    qsizetype end = from;
    while (end < text.size() && text[end] != QLatin1Char('/') && text[end] != QLatin1Char('?') &&
           text[end] != QLatin1Char('#'))
        ++end;
    return text.mid(from, end - from);
}

}  // namespace

QString agentDomainSuffix() { return QStringLiteral(QIRO_AGENT_DOMAIN_SUFFIX); }

bool hostHasAgentSuffix(const QString& host) {
    const QString suffix = agentDomainSuffix();
    return host.size() > suffix.size() && host.endsWith(suffix, Qt::CaseSensitive);
}

std::optional<AgentEndpoint> AgentEndpoint::parse(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid()) return std::nullopt;
    return AgentEndpoint{text, url};
}

QString AgentEndpoint::writtenScheme() const {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.left(colon);
}

QString AgentEndpoint::writtenHost() const {
    QString authority = writtenAuthority(text);
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) authority = authority.mid(at + 1);
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        return close < 0 ? authority : authority.left(close + 1);
    }
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return colon < 0 ? authority : authority.left(colon);
}

bool AgentEndpoint::hasUserInfo() const {
    return !url.userName().isEmpty() || !url.password().isEmpty() || writtenAuthority(text).contains(QLatin1Char('@'));
}

bool AgentEndpoint::isLoopback() const {
    return writtenScheme() == QLatin1String("http") && writtenHost() == QLatin1String("127.0.0.1") &&
           url.host() == QLatin1String("127.0.0.1");
}

bool AgentEndpoint::acceptedByTransport(bool loopbackProbe) const {
    if (loopbackProbe && isLoopback()) return true;
    const QString host = writtenHost();
    return writtenScheme() == QLatin1String("https") && text.startsWith(QStringLiteral("https://")) &&
           hostHasAgentSuffix(host) && url.host(QUrl::FullyEncoded) == host && !hasUserInfo();
}

bool AgentEndpoint::acceptedForEnrolment() const {
    if (!acceptedByTransport(false)) return false;
    const QString path = url.path(QUrl::FullyEncoded);
    return url.port() == -1 && !writtenAuthority(text).contains(QLatin1Char(':')) && !url.hasQuery() &&
           !url.hasFragment() && (path.isEmpty() || path == QLatin1String("/"));
}

}  // namespace qiro
