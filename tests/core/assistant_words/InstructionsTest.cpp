// The instruction document: its fixed texts (byte for byte), its composition,
// and the voice file on disk (created on first use, size and encoding limits).

#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "support/PlainFileAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qiro {
namespace {

using namespace TalkInstructions;

QString sha(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class VoiceFile : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString file;
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        TestDataIsolation::isolate(QDir::tempPath());
        file = voiceFileFor(folder.filePath(QStringLiteral("store.views.json")));
    }
};

TEST(InstructionTexts, FixedTextsAreExact) {
    EXPECT_EQ(defaultVoiceText().size(), 191);
    EXPECT_EQ(defaultVoiceText().count(u'\n'), 4);
    EXPECT_TRUE(defaultVoiceText().endsWith(u'\n'));
    EXPECT_EQ(voiceHeading(), QStringLiteral("Editable voice preferences:\n"));
    EXPECT_EQ(voiceHeading().size(), 28);
    EXPECT_EQ(rulesHeading().size(), 34);
    EXPECT_EQ(fidelityRules().size(), 728);
    EXPECT_FALSE(fidelityRules().contains(u'\n'));
    EXPECT_TRUE(fidelityRules().startsWith(QStringLiteral("Apply the value the owner names")));
    EXPECT_EQ(stepGuide().size(), 3547);
    EXPECT_EQ(stepGuide().split(u'\n').size(), 28);
    EXPECT_FALSE(stepGuide().endsWith(u'\n'));
    // Pinned so an accidental edit of the rules shows.
    EXPECT_EQ(sha(fidelityRules()), QStringLiteral("637189b43841ddbb"));
    EXPECT_EQ(sha(stepGuide()), QStringLiteral("add36dee480427d7"));
}

TEST(InstructionTexts, DocumentOrder) {
    const QString document = compose(QStringLiteral("VOICE"));
    const QString expected = QStringLiteral("Editable voice preferences:\nVOICE\nCode-owned rules (always apply):\n") +
                             TalkIntent::systemPrompt() + u'\n' + fidelityRules() + u'\n' +
                             TalkOperation::dayScheduleText() + u'\n' + stepGuide();
    EXPECT_EQ(document, expected);
    EXPECT_TRUE(compose(QString()).startsWith(
        QStringLiteral("Editable voice preferences:\n\nCode-owned rules (always apply):\n")));
    EXPECT_TRUE(talkInstructions(std::nullopt).startsWith(voiceHeading() + defaultVoiceText() + rulesHeading()));
}

TEST_F(VoiceFile, CreatedWithTheDefaultOnFirstUse) {
    ASSERT_FALSE(QFileInfo::exists(file));
    const QString document = talkInstructions(file);
    EXPECT_TRUE(document.startsWith(voiceHeading() + defaultVoiceText() + QStringLiteral("\nCode-owned rules")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), defaultVoiceText().toUtf8());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(VoiceFile, TextIsUsedUnchangedWithinTheLimits) {
    write(file, QByteArray(32000, 'a'));
    EXPECT_EQ(readVoicePreferences(file).size(), 32000);
    write(file, QByteArray(32001, 'a'));
    try {
        readVoicePreferences(file);
        FAIL();
    } catch (const TalkIntent::Failure& failure) {
        EXPECT_EQ(failure.which(), TalkIntent::Failure::Case::invalid);
    }
    write(file, QByteArray("caf\xE9 latin-1"));
    EXPECT_THROW(readVoicePreferences(file), TalkIntent::Failure);
    write(file, QByteArray("\xEF\xBB\xBF  keep spaces  \n\n"));
    EXPECT_EQ(readVoicePreferences(file), QString(QChar(0xFEFF)) + QStringLiteral("  keep spaces  \n\n"));
    write(file, QByteArray());
    EXPECT_TRUE(talkInstructions(file).startsWith(voiceHeading() + rulesHeading()));
}

TEST_F(VoiceFile, ResetRestoresTheDefaultAndMissingFoldersAreMade) {
    write(file, QByteArray("my own voice"));
    writeDefaultVoicePreferences(file);
    EXPECT_EQ(readVoicePreferences(file), defaultVoiceText());
    const QString deeper = folder.filePath(QStringLiteral("a/b/talk-instructions.md"));
    writeDefaultVoicePreferences(deeper);
    EXPECT_TRUE(QFileInfo::exists(deeper));
}

TEST_F(VoiceFile, UnwritableFolderIsOneError) {
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const test::PlainFileAccess plain(folder.path());
        EXPECT_THROW(readVoicePreferences(locked + QStringLiteral("/talk-instructions.md")), Error);
    }
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace qiro
