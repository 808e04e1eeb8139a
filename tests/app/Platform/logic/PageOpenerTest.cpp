// The browser opener lets only https pages through to the desktop. The desktop's
// handlers are replaced by a recorder, so no browser starts.

#include "Qiro/Platform/PageOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <gtest/gtest.h>

using namespace qiro;

namespace {

class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void openUrl(const QUrl& url) { opened << url; }
};

TEST(PageOpener, OpensHttpsPagesOnly) {
    Recorder recorder;
    for (const char* scheme : {"https", "http", "file", "mailto", "kiv", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "openUrl");

    const std::unique_ptr<PageOpener> opener = PageOpener::createDefault();
    const QUrl page(QStringLiteral("https://openrouter.ai/auth?callback_url=http://localhost:5/x&state=x"));
    EXPECT_TRUE(opener->open(page));
    for (const char* refused : {"http://openrouter.ai/auth", "file:///etc/passwd", "mailto:a@b.org",
                                "kiv://task/1", "javascript:alert(1)", "https://", "not a url"})
        EXPECT_FALSE(opener->open(QUrl(QString::fromLatin1(refused)))) << refused;

    for (const char* scheme : {"https", "http", "file", "mailto", "kiv", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), page);
}

}  // namespace

#include "PageOpenerTest.moc"
