// A conversation transcript that does not read, through the real shell: the
// window says so once, with where the copy of the file is, and the copy holds
// every byte of it before anything wrote the file again.

#include "app/support/ShellFixture.h"

#include "Qiro/Preferences/ViewPreferencesFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace qiro {
namespace {

constexpr int kPatience = 20000;

class ConversationNotice : public test::ShellFixture {};

TEST_F(ConversationNotice, ATranscriptCutShortIsSaidOnceInTheWindowWithWhereItsCopyIs) {
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    returningUser();
    const QString transcript = transcriptFileFor(storeFolder + QStringLiteral("/store.views.json"));
    const QByteArray whole =
        R"({"messages":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","owner":true,"text":"old words","tasks":[],)"
        R"("chips":[],"created":[]}],"commands":[],"firstUse":1,"usedAdd":false})";
    const QByteArray cut = whole.left(whole.size() - 10);
    {
        QFile file(transcript);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cut);
    }
    auto shell = startShell();
    QQuickWindow& window = *shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QQuickItem* strip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        strip = findItem(window, QStringLiteral("notice.unreadableConversation"));
        return strip && strip->isVisible() && strip->height() > 0;
    }, kPatience));
    const QStringList copies =
        QDir(storeFolder).entryList({QStringLiteral("store.views.json.talk.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QDir(storeFolder).filePath(copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), cut);
    QQuickItem* text = test::findItem(strip, QStringLiteral("noticeText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("text").toString().contains(QDir(storeFolder).filePath(copies.first())));
    EXPECT_FALSE(test::findItem(strip, QStringLiteral("noticeAction"))->isVisible()) << "nothing to do but read it";
    shoot(*shell, QStringLiteral("conversation-notice"));

    QQuickItem* close = test::findItem(strip, QStringLiteral("noticeClose"));
    ASSERT_NE(close, nullptr);
    const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* gone = findItem(window, QStringLiteral("notice.unreadableConversation"));
        return !gone || !gone->isVisible();
    }, kPatience));
}

}  // namespace
}  // namespace qiro
