// The owner's voice file behind the Edit and Reset buttons: created on first
// use, opened only when a request would accept it, and otherwise reported in
// the file-error dialog (its own window, offscreen).

#include "Qiro/Talk/TalkVoicePreferences.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "app/support/AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {

namespace {

class VoiceFileTest : public ::testing::Test {
protected:
    // Inside the isolated folder when the run is isolated.
    QTemporaryDir folder{TestDataIsolation::isolatedFolder().value_or(QDir::tempPath()) +
                         QStringLiteral("/voice-XXXXXX")};
    QString views = folder.filePath(QStringLiteral("store.views.json"));
    QString voice = folder.filePath(QStringLiteral("talk-instructions.md"));
    QList<QUrl> opened;
    TalkVoicePreferences preferences{[this] { return std::optional<QString>(views); },
                                     [this](const QUrl& url) { opened << url; }};

    void write(const QByteArray& bytes) {
        QFile file(voice);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(VoiceFileTest, EditCreatesTheDefaultFileFirstAndOpensIt) {
    ASSERT_FALSE(QFile::exists(voice));
    preferences.edit();
    ASSERT_TRUE(QFile::exists(voice));
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), TalkInstructions::defaultVoiceText());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "the owner's file stays private";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(voice));
    EXPECT_TRUE(preferences.fileError().isEmpty());
}

TEST_F(VoiceFileTest, OnlyAFileARequestWouldAcceptIsOpened) {
    struct Row {
        const char* name;
        QByteArray bytes;
        bool opens;
    };
    const QByteArray at = QByteArray(32'000, 'a');
    const Row rows[] = {
        {"32,000 bytes", at, true},
        {"32,001 bytes", at + 'a', false},
        {"not UTF-8", QByteArray("Be brief \xff\xfe please"), false},
        {"empty", QByteArray(), true},
    };
    for (const Row& row : rows) {
        opened.clear();
        preferences.dismissFileError();
        write(row.bytes);
        preferences.edit();
        EXPECT_EQ(opened.size(), row.opens ? 1 : 0) << row.name;
        EXPECT_EQ(preferences.fileError().isEmpty(), row.opens) << row.name;
    }
}

TEST_F(VoiceFileTest, ResetPutsTheDefaultTextBackWithoutAsking) {
    write("Speak like a pirate.");
    preferences.reset();
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), TalkInstructions::defaultVoiceText());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VoiceFileTest, AnUnwritableFolderShowsTheFileErrorDialog) {
    // A folder that cannot be made (a file stands in its place), for any user.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    views = blocked + QStringLiteral("/store.views.json");

    QQmlEngine engine;
    installDesign(engine);
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(import QtQuick
import Qiro
VoiceFileErrorDialog {})"),
                      QUrl(QStringLiteral("qrc:/test/VoiceFileError.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("preferences"), QVariant::fromValue(&preferences)}}));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());

    preferences.edit();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(preferences.fileError().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->width(), 440);
    QQuickItem* card = findItem(window->contentItem(), QStringLiteral("voiceFileErrorCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(window->height(), qRound(card->implicitHeight())) << "fits its content";
    EXPECT_EQ(card->property("title").toString(), QStringLiteral("Couldn't complete the file operation"));
    EXPECT_EQ(card->property("detail").toString(), preferences.fileError());
    for (bool dark : {false, true}) {
        tokens(engine)->setDark(dark);
        QTest::qWait(30);
        saveWindowShot(*window, dark ? QStringLiteral("voice-error-dark") : QStringLiteral("voice-error-light"));
    }

    // Escape closes it, as Close does.
    window->requestActivate();
    card->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(preferences.fileError().isEmpty());

    preferences.edit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    QQuickItem* close = findItem(window->contentItem(), QStringLiteral("voiceFileErrorClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(preferences.fileError().isEmpty());
}

}  // namespace

}  // namespace qiro::test
