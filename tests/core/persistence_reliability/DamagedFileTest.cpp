// Damaged store files: a file that is not a store, or a store cut short, is
// refused with one sentence for the user and left exactly as it was, so the
// store can keep a copy of it and a later start can still read it.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace qiro {
namespace {

QByteArray randomBytes(int size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A store of some size whose every page is in the main file (no log beside it).
QByteArray validStoreImage(const testing::StoreFolder& folder) {
    const QString path = folder.path(QStringLiteral("source.sqlite"));
    {
        auto db = testing::openStore(path);
        db->importSnapshot(testing::sampleSnapshot(1500), testing::berlin());
        db->sql().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return testing::readBytes(path);
}

// Opens and loads the store; the error it fails with, or none.
std::optional<Error> openAndLoad(const QString& path) {
    try {
        testing::openStore(path)->load(testing::berlin());
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

TEST(DamagedFileTest, DamagedFilesAreRefusedInOneSentenceAndLeftUntouched) {
    const testing::StoreFolder sourceFolder;
    const QByteArray valid = validStoreImage(sourceFolder);
    ASSERT_GT(valid.size(), 100 * 1024);
    QByteArray scrambled = valid;
    scrambled.replace(valid.size() / 2, 8192, randomBytes(8192, 7));
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", randomBytes(4096, 1)},
        {"a few bytes", QByteArray("not a store")},
        {"a text file", QByteArray("{\"version\":5,\"tasks\":[]}\n").repeated(200)},
        {"cut to half", valid.left(valid.size() / 2)},
        {"cut to a quarter", valid.left(valid.size() / 4)},
        {"cut inside the header", valid.left(60)},
        {"header only", valid.left(100)},
        {"pages overwritten", scrambled},
    };
    for (const Case& c : cases) {
        testing::StoreFolder folder;
        const QString path = folder.storePath();
        testing::writeBytes(path, c.bytes);
        const std::optional<Error> error = openAndLoad(path);
        ASSERT_TRUE(error.has_value()) << c.name << " was read as a store";
        const QString sentence = error->userMessage();
        EXPECT_TRUE(sentence.endsWith(QLatin1Char('.')) && !sentence.contains(QLatin1Char('\n')) &&
                    sentence.count(QStringLiteral(". ")) == 0)
            << c.name << ": " << sentence.toStdString();
        EXPECT_EQ(sentence, SQLiteError::userSentenceFor(SQLITE_CORRUPT)) << c.name << ": " << error->detail().toStdString();
        EXPECT_EQ(testing::readBytes(path), c.bytes) << c.name << " was changed";
        EXPECT_EQ(QDir(folder.path(QString())).entryList({QStringLiteral("*backup*")}, QDir::Files).size(), 0)
            << c.name;
    }
}

TEST(DamagedFileTest, EmptyFileIsAnEmptyStore) {
    // A file of no bytes cannot be told from one whose creation never committed;
    // there is nothing in it to lose.
    testing::StoreFolder folder;
    testing::writeBytes(folder.storePath(), QByteArray());
    EXPECT_EQ(testing::openStore(folder.storePath())->load(testing::berlin()), Snapshot());
}

}  // namespace
}  // namespace qiro
