// Cited web addresses: only public HTTPS pages, in one canonical form.

#include "QiroCore/Assistant/PublicWebURL.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

std::optional<QString> canonical(const QString& address) {
    const std::optional<QUrl> url = publicWebURL(address);
    if (!url) return std::nullopt;
    return url->toString(QUrl::FullyEncoded);
}

TEST(PublicWebURL, KeepsPublicHttpsPagesInCanonicalForm) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"HTTPS://Example.ORG/Path/Page#section", "https://example.org/Path/Page"},
        {"https://news.example.co.uk:443/a?b=1", "https://news.example.co.uk/a?b=1"},
        {"https://example.org", "https://example.org/"},
        {"https://example.org/a/./b/../c", "https://example.org/a/c"},
        {"https://xn--mnchen-3ya.de/stadt", "https://xn--mnchen-3ya.de/stadt"},
        {"https://my-site.io/?q=a%20b", "https://my-site.io/?q=a%20b"},
        {"https://example.org:/x", "https://example.org/x"},
    };
    for (const Row& r : rows) EXPECT_EQ(canonical(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(PublicWebURL, RefusesEverythingElse) {
    const char* refused[] = {
        "http://example.org/",
        "ftp://example.org/",
        "example.org/page",
        "https:example.org",
        "https://user@example.org/",
        "https://user:pw@example.org/",
        "https://@example.org/",
        "https://example.org:8443/",
        "https://example.org:80/",
        "https://127.0.0.1/",
        "https://0x7f.1/",
        "https://2130706433/",
        "https://[::1]/",
        "https://[::ffff:127.0.0.1]/",
        "https://\u2460\u2461\u2466.0.0.1/",  // circled digits that become 127.0.0.1
        "https://m\u00FCnchen.de/",
        "https://m%C3%BCnchen.de/",
        "https://localhost/",
        "https://printer.local/",
        "https://db.internal/",
        "https://site.test/",
        "https://foo.invalid/",
        "https://example/",
        "https://www.example/",
        "https://hidden.onion/",
        "https://router.home.arpa/",
        "https://shop.alt/",
        "https://a.b/",  // one-letter top-level name
        "https://a..com/",
        "https://.example.com/",
        "https://example.com./",
        "https://exa mple.com/",
        "https://example.com/a b",
        "https://example.com\\@evil.com/",
        "https://example.com/\tx",
        "https://exa\u200Bmple.com/",
        "https://ex_ample.com/",
        "",
        "https://",
    };
    for (const char* address : refused) EXPECT_EQ(publicWebURL(QString::fromUtf8(address)), std::nullopt) << address;
}

TEST(PublicWebURL, LengthLimitCountsUtf16Units) {
    const QString prefix = QStringLiteral("https://example.org/");
    const QString at = prefix + QString(2048 - prefix.size(), QLatin1Char('a'));
    ASSERT_EQ(at.size(), 2048);
    EXPECT_TRUE(publicWebURL(at).has_value());
    EXPECT_FALSE(publicWebURL(at + QLatin1Char('a')).has_value());
}

TEST(PublicWebURL, ResultReadsBackToItself) {
    const char* addresses[] = {"HTTPS://Example.ORG/Path#x", "https://example.org", "https://a.example.com/x/../y?z#w",
                               "https://xn--mnchen-3ya.de/%7Euser"};
    for (const char* address : addresses) {
        const std::optional<QUrl> once = publicWebURL(QString::fromUtf8(address));
        ASSERT_TRUE(once.has_value()) << address;
        const std::optional<QUrl> twice = publicWebURL(once->toString(QUrl::FullyEncoded));
        ASSERT_TRUE(twice.has_value()) << address;
        EXPECT_EQ(*twice, *once);
        EXPECT_EQ(twice->toString(QUrl::FullyEncoded), once->toString(QUrl::FullyEncoded));
    }
}

}  // namespace
}  // namespace qiro
