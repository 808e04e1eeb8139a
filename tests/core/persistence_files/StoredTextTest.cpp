// Text comes back from every stored form exactly as it was written: a leading
// U+FEFF is a character of the owner's text, not a byte-order mark to drop.
// Only a CSV file's own leading mark is a file marker.

#include "FilesTestSupport.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/CsvReader.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace filestest;

struct TextCase {
    const char* name;
    QString written;
    QString read;  // what every stored form gives back
};

const QChar kBom(0xFEFF);

QList<TextCase> textCases() {
    const QString nul(QChar(0));
    // A lone surrogate has no UTF-8 form: it is written as U+FFFD, the mark of
    // a lost character, in every form alike.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    return {
        {"leading U+FEFF", kBom + QStringLiteral("Title"), kBom + QStringLiteral("Title")},
        {"two leading U+FEFF", QString(2, kBom) + QStringLiteral("Title"), QString(2, kBom) + QStringLiteral("Title")},
        {"only U+FEFF", QString(kBom), QString(kBom)},
        {"U+FEFF inside", QStringLiteral("a") + kBom + QStringLiteral("b"),
         QStringLiteral("a") + kBom + QStringLiteral("b")},
        {"NUL inside", QStringLiteral("a") + nul + QStringLiteral("b"),
         QStringLiteral("a") + nul + QStringLiteral("b")},
        {"leading NUL", nul + QStringLiteral("lead"), nul + QStringLiteral("lead")},
        {"combining marks", QStringLiteral("e\u0301\u0327 n\u0303"), QStringLiteral("e\u0301\u0327 n\u0303")},
        {"lone surrogate", lone, QString(QChar(0xFFFD)) + QStringLiteral("x")},
    };
}

// The document with `text` in every kind of owner's text it keeps.
Snapshot withText(const QString& text) {
    Snapshot s = fullSnapshot();
    s.tasks[0].setContent(text);
    s.tasks[0].setDescription(text);
    s.tasks[1].setContent(text);  // a task of the column table with every field set
    s.comments[0].body = text;
    s.projects[1].name = text;
    s.sections[0].name = text;
    s.aboutMe = text;
    return s;
}

void expectText(const Snapshot& read, const QString& expected) {
    EXPECT_EQ(read.tasks[0].content(), expected);
    EXPECT_EQ(read.tasks[0].description(), expected);
    EXPECT_EQ(read.tasks[1].content(), expected);
    EXPECT_EQ(read.comments[0].body, expected);
    EXPECT_EQ(read.projects[1].name, expected);
    EXPECT_EQ(read.sections[0].name, expected);
    EXPECT_EQ(read.aboutMe, expected);
}

TEST(StoredText, EveryStoredFormGivesTheTextBack) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        const Snapshot written = withText(c.written);
        {
            SCOPED_TRACE("store document and export");
            expectText(StoreFormat::decode(StoreFormat::encode(written), false), c.read);
            expectText(DataPortability::read(StoreFormat::encode(written)), c.read);
        }
        {
            SCOPED_TRACE("keyed JSON");
            const std::string bytes = writeJson(written.toJson());
            expectText(Snapshot::fromJson(parseJson(bytes)), c.read);
        }
        {
            SCOPED_TRACE("SQLite store file");
            Folder folder;
            const QString store = folder.path(QStringLiteral("store.json"));
            FileStoreOpener opener(FileStorePersistence::defaultStorage(), fixedClock());
            {
                const LoadedStore loaded = opener.open(store, calendar());
                ASSERT_EQ(loaded.persistence->save(written, calendar()), std::nullopt);
            }
            expectText(opener.open(store, calendar()).snapshot, c.read);
        }
    }
}

TEST(StoredText, TheDecoderKeepsALeadingMarkOnlyWhereItIsText) {
    EXPECT_EQ(text::fromUtf8(std::string_view("\xEF\xBB\xBF"
                                              "a")),
              kBom + QStringLiteral("a"));
    EXPECT_EQ(text::fromUtf8(std::string_view("a")), QStringLiteral("a"));
    EXPECT_EQ(text::fromUtf8(std::string_view()), QString());
    // A CSV file's own mark goes; a U+FEFF after it belongs to the first field.
    EXPECT_EQ(readCsv("\xEF\xBB\xBF"
                      "a,b\n")
                  .first()
                  .fields.first(),
              QStringLiteral("a"));
    EXPECT_EQ(readCsv("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a,b\n")
                  .first()
                  .fields.first(),
              kBom + QStringLiteral("a"));
}

}  // namespace
}  // namespace qiro
