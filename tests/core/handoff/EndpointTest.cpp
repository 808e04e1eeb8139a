// The address rules: what the transport accepts, what an owner-enrolment ticket
// may name, and strict parsing.

#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/HandoffRoute.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QString onSuffix(const QString& name) { return name + agentDomainSuffix(); }

TEST(AgentEndpoint, DomainSuffixStartsWithADot) {
    ASSERT_GT(agentDomainSuffix().size(), 1);
    EXPECT_TRUE(agentDomainSuffix().startsWith(QLatin1Char('.')));
    EXPECT_FALSE(hostHasAgentSuffix(agentDomainSuffix()));             // the bare suffix
    EXPECT_FALSE(hostHasAgentSuffix(agentDomainSuffix().mid(1)));      // the platform's own domain
    EXPECT_TRUE(hostHasAgentSuffix(onSuffix("kiv")));
    EXPECT_FALSE(hostHasAgentSuffix(onSuffix("kiv").toUpper()));       // case-sensitive
}

TEST(AgentEndpoint, TransportRule) {
    struct Case {
        QString text;
        bool plain;
        bool probe;
    };
    const QString host = onSuffix("kiv");
    const Case cases[] = {
        {"https://" + host, true, true},
        {"https://" + host + ":8443/base/path?x=1", true, true},  // port, path and query are not examined
        {"https://ada@" + host, false, false},
        {"https://ada:secret@" + host, false, false},
        {"https://:secret@" + host, false, false},
        {"HTTPS://" + host, false, false},
        {"Https://" + host, false, false},
        {"https://" + onSuffix("KIV"), false, false},
        {"http://" + host, false, false},
        {"https://" + agentDomainSuffix().mid(1), false, false},
        {"https://example.com", false, false},
        {"https://evil" + agentDomainSuffix() + ".example.com", false, false},
        {"http://127.0.0.1:8080", false, true},
        {"http://127.0.0.1", false, true},
        {"http://user@127.0.0.1:8080", false, true},  // user info is not examined on the loopback path
        {"http://localhost:8080", false, false},
        {"http://127.0.0.2:8080", false, false},
        {"http://[::1]:8080", false, false},
        {"https://127.0.0.1:8080", false, false},
        {"HTTP://127.0.0.1:8080", false, false},
    };
    for (const Case& c : cases) {
        const auto endpoint = AgentEndpoint::parse(c.text);
        ASSERT_TRUE(endpoint.has_value()) << c.text.toStdString();
        EXPECT_EQ(endpoint->acceptedByTransport(false), c.plain) << c.text.toStdString();
        EXPECT_EQ(endpoint->acceptedByTransport(true), c.probe) << c.text.toStdString() << " (probe)";
    }
}

TEST(AgentEndpoint, StrictParsing) {
    const QString good = "https://" + onSuffix("kiv");
    EXPECT_TRUE(AgentEndpoint::parse(good).has_value());
    for (const QString& text : {QString(), good + "\n", good + " ", " " + good, "https://kiv app" + agentDomainSuffix(),
                                QStringLiteral("https://[bad")})
        EXPECT_FALSE(AgentEndpoint::parse(text).has_value()) << text.toStdString();
    // The text is kept exactly as given.
    EXPECT_EQ(AgentEndpoint::parse(good)->text, good);
}

TEST(AgentEndpoint, EnrolmentRule) {
    struct Case {
        QString text;
        bool accepted;
    };
    const QString host = onSuffix("kiv");
    const Case cases[] = {
        {"https://" + host, true},
        {"https://" + host + "/", true},
        {"https://" + host + ":443", false},
        {"https://" + host + ":/", false},
        {"https://" + host + "/v1", false},
        {"https://" + host + "/?a=1", false},
        {"https://" + host + "/#top", false},
        {"https://" + host + "?", false},
        {"https://ada@" + host, false},
        {"http://" + host, false},
        {"http://127.0.0.1:8080", false},
        {"https://example.com", false},
    };
    for (const Case& c : cases) {
        const auto endpoint = AgentEndpoint::parse(c.text);
        ASSERT_TRUE(endpoint.has_value()) << c.text.toStdString();
        EXPECT_EQ(endpoint->acceptedForEnrolment(), c.accepted) << c.text.toStdString();
    }
}

TEST(HandoffRoute, WhenAHandOffCanStart) {
    struct Case {
        HandoffRoute route;
        bool expected;
    };
    const Case cases[] = {
        {{true, false, true, false, false}, true},   // a model key, whatever the server route says
        {{false, true, false, false, false}, true},  // a local model
        {{false, false, true, true, false}, false},  // connected but no link
        {{false, false, true, true, true}, true},
        {{false, false, true, false, true}, false},  // not enrolled
        {{false, false, false, true, true}, false},  // server route off
    };
    for (const Case& c : cases) EXPECT_EQ(hasHandoffConnection(c.route), c.expected);
}

}  // namespace
}  // namespace qiro
