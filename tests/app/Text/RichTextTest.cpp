// Task text rendering: only inline emphasis, strong, code, strike-through and
// links of allowed schemes; everything else escaped; the 2048-entry cache.

#include "Qiro/Text/RichText.h"

#include <QTcpServer>
#include <QTest>
#include <QQuickItem>
#include <QQuickView>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(RichText, RendersOnlyInlineMarkdownAndEscapesTheRest) {
    struct Case {
        const char* name;
        const char* text;
        const char* html;
    } cases[] = {
        {"plain", "Buy milk", "Buy milk"},
        {"emphasis", "*now* and _then_", "<i>now</i> and <i>then</i>"},
        {"strong", "**big** __bold__", "<b>big</b> <b>bold</b>"},
        {"code", "run `ls -l`", "run <code>ls -l</code>"},
        {"strike", "~~old~~ new", "<s>old</s> new"},
        {"nested", "**a *b* c**", "<b>a <i>b</i> c</b>"},
        {"https link", "[site](https://example.org/x?a=1&b=2)",
         "<a href=\"https://example.org/x?a=1&amp;b=2\">site</a>"},
        {"kiv link", "[task](kiv://task/0F8FAD5B-D9CB-469F-A165-70867728950E)",
         "<a href=\"kiv://task/0F8FAD5B-D9CB-469F-A165-70867728950E\">task</a>"},
        {"file link is plain words", "[secret](file:///etc/passwd)", "secret"},
        {"javascript link is plain words", "[x](javascript:alert(1))", "x)"},
        {"html is escaped", "<img src=\"http://127.0.0.1/x.png\"><b>hi</b>",
         "&lt;img src=&quot;http://127.0.0.1/x.png&quot;&gt;&lt;b&gt;hi&lt;/b&gt;"},
        {"image markdown is not an image", "![alt](http://127.0.0.1/x.png)",
         "!<a href=\"http://127.0.0.1/x.png\">alt</a>"},
        {"unclosed markers stay", "a * b and 2*3", "a * b and 2*3"},
        {"escaped marker", "\\*not\\*", "*not*"},
        {"line breaks and spaces", "a\nb  c", "a<br>b &nbsp;c"},
        {"entities", "Tom & Jerry's \"show\"", "Tom &amp; Jerry&#39;s &quot;show&quot;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderInlineMarkdown(QString::fromUtf8(c.text)), QString::fromUtf8(c.html)) << c.name;
}

// A comment without markup is shown as plain text: only emphasis, code, a
// link or an escape need the rendering.
TEST(RichText, MarkupIsFoundOnlyWhereTheRenderingAddsSome) {
    const struct {
        const char* name;
        QString text;
        bool markup;
    } cases[] = {
        {"plain words", QStringLiteral("Booked the train."), false},
        {"angle brackets and ampersand", QStringLiteral("a < b & c > d"), false},
        {"line breaks and runs of spaces", QStringLiteral("one  two\nthree"), false},
        {"a lone star", QStringLiteral("5 * 3"), false},
        {"strong", QStringLiteral("Yes **please**"), true},
        {"code", QStringLiteral("run `make`"), true},
        {"a link", QStringLiteral("[site](https://example.com)"), true},
        {"a refused link keeps its words", QStringLiteral("[site](file:///etc/passwd)"), true},
        {"an escape", QStringLiteral("a \\*b"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasInlineMarkup(c.text, renderInlineMarkdown(c.text)), c.markup) << c.name;
        // Kept with the cached rendering: the same answer, first and again.
        EXPECT_EQ(cachedHasInlineMarkup(c.text), c.markup) << c.name;
        EXPECT_EQ(cachedHasInlineMarkup(c.text), c.markup) << c.name;
    }
}

TEST(RichText, CacheEmptiesAtTheLimit) {
    const QString first = cachedRichText(QStringLiteral("**first**"));
    EXPECT_EQ(cachedRichText(QStringLiteral("**first**")), first);
    // Fill to exactly 2048 entries, then one more new text empties it first.
    for (int i = 0; richTextCacheSize() < 2048; ++i)
        cachedRichText(QStringLiteral("filler %1").arg(i));
    EXPECT_EQ(richTextCacheSize(), 2048);
    cachedRichText(QStringLiteral("**first**"));
    EXPECT_EQ(richTextCacheSize(), 2048) << "a hit stores nothing";
    cachedRichText(QStringLiteral("the 2049th"));
    EXPECT_EQ(richTextCacheSize(), 1);
}

// A title with an HTML image pointing at a local server: shown as the real
// Text item shows it, nothing is ever fetched.
TEST(RichText, ATitleWithAnImageFetchesNothing) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
    const QString url = QStringLiteral("http://127.0.0.1:%1/pixel.png").arg(server.serverPort());
    const QString title = QStringLiteral("<img src=\"%1\"> ![x](%1) <b>bold</b>").arg(url);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { textFormat: Text.StyledText }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* text = qobject_cast<QQuickItem*>(object.get());
    text->setProperty("text", cachedRichText(title));
    QQuickView view;
    text->setParentItem(view.contentItem());
    view.resize(400, 100);
    view.show();
    QTest::qWait(0);
    view.grabWindow();
    // Give a fetch every chance to connect.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(text->property("text").toString().contains(QStringLiteral("&lt;img")));
}

}  // namespace
}  // namespace qiro
