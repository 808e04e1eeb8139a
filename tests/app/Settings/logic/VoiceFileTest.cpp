// The owner's voice file behind the settings card's Edit and Reset buttons:
// created on first use and private, opened only when a request would accept
// it, and otherwise reported through the file-error dialog with one sentence.

#include "app/support/ModelRig.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Settings/SettingsPage.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qiro::test {

namespace {

class VoiceFileTest : public ::testing::Test {
protected:
    // Inside the isolated folder when the run is isolated.
    QTemporaryDir folder{TestDataIsolation::isolatedFolder().value_or(QDir::tempPath()) +
                         QStringLiteral("/voice-XXXXXX")};
    QString voice = folder.filePath(QStringLiteral("talk-instructions.md"));
    QStringList opened;
    QStringList errors;
    bool opens = true;  // whether the desktop has an application for the file
    std::unique_ptr<ModelRig> rig;

    void SetUp() override { start(folder.filePath(QStringLiteral("store.views.json"))); }
    void start(const QString& views) {
        ModelRig::Options options;
        options.viewsFile = views;
        rig = std::make_unique<ModelRig>(std::move(options));
        rig->model->settings()->setLocalFileOpener([this](const QString& path) {
            opened << path;
            return opens;
        });
        rig->model->settings()->setFileErrorPresenter([this](const QString& detail) { errors << detail; });
    }
    void write(const QByteArray& bytes) {
        QFile file(voice);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(VoiceFileTest, EditCreatesAPrivateDefaultFileFirst) {
    ASSERT_FALSE(QFile::exists(voice));
    rig->model->settings()->editTalkInstructions();
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), TalkInstructions::defaultVoiceText());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "the owner's file stays private";
    EXPECT_EQ(opened, QStringList{voice});
    EXPECT_TRUE(errors.isEmpty());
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
        errors.clear();
        write(row.bytes);
        rig->model->settings()->editTalkInstructions();
        EXPECT_EQ(opened.size(), row.opens ? 1 : 0) << row.name;
        EXPECT_EQ(errors.size(), row.opens ? 0 : 1) << row.name;
        if (!row.opens && !errors.isEmpty()) {
            EXPECT_EQ(errors.first(),
                      QStringLiteral("The file talk-instructions.md is larger than 32,000 bytes or isn't UTF-8 text."))
                << row.name;
        }
    }
}

TEST_F(VoiceFileTest, NoApplicationForTheFileIsSaid) {
    opens = false;
    rig->model->settings()->editTalkInstructions();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("No application could open talk-instructions.md.")});
}

TEST_F(VoiceFileTest, AFolderThatCannotBeMadeShowsTheErrorForEditAndReset) {
    // A file stands where the folder should be: nothing can be made there, for any user.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start(blocked + QStringLiteral("/store.views.json"));
    rig->model->settings()->editTalkInstructions();
    rig->model->settings()->resetTalkInstructions();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(errors.size(), 2);
    for (const QString& error : errors)
        EXPECT_FALSE(error.trimmed().isEmpty()) << "one sentence for the owner";
}

}  // namespace

}  // namespace qiro::test
