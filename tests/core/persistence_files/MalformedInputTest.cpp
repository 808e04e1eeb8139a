// Malformed files: the document reader and the CSV reader, fed mutated and
// truncated input from fixed seeds, either read it or fail with one sentence
// for the owner (a qiro::Error); nothing else escapes and nothing crashes.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/CsvReader.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/Files/TodoistCSVPreview.h"

#include <gtest/gtest.h>

#include <random>

namespace qiro {
namespace {

using namespace filestest;

// One random edit: flip, insert, delete or duplicate a few bytes, or cut the tail.
QByteArray mutate(QByteArray bytes, std::mt19937& random) {
    static const char kInteresting[] = "{}[]\",:0-1e9.nulltruefalse\\\n\xFF";
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = static_cast<qsizetype>(random() % bytes.size());
        switch (random() % 5) {
            case 0:
                bytes[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                bytes.insert(at, kInteresting[random() % (sizeof kInteresting - 1)]);
                break;
            case 2:
                bytes.remove(at, 1 + static_cast<qsizetype>(random() % 8));
                break;
            case 3:
                bytes.insert(at, bytes.mid(at, static_cast<qsizetype>(random() % 32)));
                break;
            case 4:
                bytes.truncate(at);
                break;
        }
    }
    return bytes;
}

// Reads `bytes` with `reader`; a failure must be a qiro::Error with a sentence.
template <typename Reader>
void expectReadOrSentence(const QByteArray& bytes, Reader reader, int& refused) {
    try {
        reader(bytes);
    } catch (const Error& e) {
        ++refused;
        EXPECT_FALSE(e.userMessage().isEmpty());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "escaped without a sentence: " << e.what() << "\ninput: " << bytes.toStdString();
    }
}

TEST(MalformedInput, DocumentReaderNeverFailsWithoutASentence) {
    const QByteArray valid = StoreFormat::encode(fullSnapshot());
    std::mt19937 random(4242);
    int refused = 0;
    for (int round = 0; round < 3000; ++round)
        expectReadOrSentence(
            mutate(valid, random), [](const QByteArray& b) { DataPortability::read(b); }, refused);
    EXPECT_GT(refused, 2000);  // the mutations do break most documents
}

TEST(MalformedInput, DocumentReaderSurvivesStructurallyOddDocuments) {
    const char* documents[] = {
        R"({"version":5,"projects":[],"tasks":{"n":1e300}})",
        R"({"version":5,"projects":[],"tasks":{"n":-1}})",
        R"({"version":5,"projects":[],"tasks":{"n":"1"}})",
        R"({"version":5,"projects":[1],"tasks":{}})",
        R"({"version":5,"projects":[{"i":5,"n":"x"}],"tasks":{}})",
        R"({"version":5,"projects":[],"tasks":{},"comments":{"n":1,"i":[1],"task":[1],"b":[1],"au":[1],"at":[1]}})",
        R"({"version":5,"projects":[],"tasks":[{"i":1}]})",
        R"({"version":1,"projects":[],"tasks":[],"reminders":[{"id":"x"}]})",
        R"({"version":5,"projects":[],"tasks":{},"sections":[null]})",
        R"({"version":5,"projects":[],"tasks":{},"reminderSettings":{"isEnabled":"yes"}})",
        R"({"version":5,"projects":[],"tasks":{},"dayBlocks":[{"id":1}]})",
        R"({"version":5e400,"projects":[],"tasks":{}})",
    };
    int refused = 0;
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        expectReadOrSentence(
            QByteArray(document), [](const QByteArray& b) { DataPortability::read(b); }, refused);
    }
    EXPECT_EQ(refused, static_cast<int>(std::size(documents)));
}

TEST(MalformedInput, CsvReaderNeverFailsWithoutASentence) {
    const QByteArray valid =
        "\xEF\xBB\xBFTYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE\r\n"
        "task,\"Buy milk, \"\"oat\"\" @errand\",\"two\nlines\",1,1,Ana,,tomorrow 9am,en,Europe/Berlin\r\n"
        "note,Remember,,,,Ana,,,,\r\n"
        "section,Later,,,,,,,,\r\n"
        "task,Sub,,2,2,Ana,Ben,every monday,en,Nowhere/Zone\r\n";
    std::mt19937 random(777);
    int refused = 0;
    for (int round = 0; round < 3000; ++round)
        expectReadOrSentence(
            mutate(valid, random),
            [](const QByteArray& b) { TodoistCSVPreview::parse(b, QStringLiteral("f"), pinnedNow(), calendar()); },
            refused);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qiro
